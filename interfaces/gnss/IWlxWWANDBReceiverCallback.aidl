package vendor.wlx.gnss;

import vendor.wlx.gnss.WlxBsInfo;
import vendor.wlx.gnss.WlxMergedLocation;

// Base-station lists and status reports, from the GNSS service.
@VintfStability
interface IWlxWWANDBReceiverCallback {
    void attachVmOnCallback();
    void bsListUpdateCallback(in WlxBsInfo[] stations, in int count, in byte status,
            in WlxMergedLocation location);
    void serviceRequestCallback();
    void statusUpdateCallback(in boolean status, in String reason);
}
