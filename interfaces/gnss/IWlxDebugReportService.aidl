package vendor.wlx.gnss;

import vendor.wlx.gnss.IWlxDebugReportServiceCallback;
import vendor.wlx.gnss.WlxSystemStatusReports;

// System status reports and the listener for the assistance-data download
// status; getDovraStatus answers through the listener.
@VintfStability
interface IWlxDebugReportService {
    boolean deinit();
    WlxSystemStatusReports getReport(in int maxReports);
    boolean init();
    void registerDovraStatusListener(in IWlxDebugReportServiceCallback listener);
    void unregisterDovraStatusListener();
    void getDovraStatus();
}
