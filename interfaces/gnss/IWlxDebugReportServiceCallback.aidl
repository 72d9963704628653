package vendor.wlx.gnss;

import vendor.wlx.gnss.WlxDovraStatus;

// Status of the assistance-data download service, from the GNSS service.
@VintfStability
interface IWlxDebugReportServiceCallback {
    void onDovraStatusChanged(in WlxDovraStatus status);
}
