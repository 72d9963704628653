package vendor.wlx.gnss;

import vendor.wlx.gnss.WlxApInfo;
import vendor.wlx.gnss.WlxMergedLocation;
import vendor.wlx.gnss.WlxWifiDBListStatus;

// Access-point lists and status reports, from the GNSS service.
@VintfStability
interface IWlxWiFiDBReceiverCallback {
    void apListUpdateCallback(in WlxApInfo[] accessPoints, in int count,
            in WlxWifiDBListStatus status, in WlxMergedLocation location, in boolean isFinal);
    void attachVmOnCallback();
    void serviceRequestCallback();
    void statusUpdateCallback(in boolean status, in String reason);
}
