package vendor.wlx.gnss;

import vendor.wlx.gnss.WlxBSObsData;

// Base-station observations, from the GNSS service.
@VintfStability
interface IWlxWWANDBProviderCallback {
    void attachVmOnCallback();
    void bsObsLocDataUpdateCallback(in WlxBSObsData[] observations, in int count, in byte status);
    void serviceRequestCallback();
}
