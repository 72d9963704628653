package vendor.wlx.gnss;

import vendor.wlx.gnss.WlxApObsData;
import vendor.wlx.gnss.WlxWifiDBListStatus;

// Access-point observations, from the GNSS service.
@VintfStability
interface IWlxWiFiDBProviderCallback {
    void apObsLocDataUpdateCallback(in WlxApObsData[] observations, in int count,
            in WlxWifiDBListStatus status);
    void attachVmOnCallback();
    void serviceRequestCallback();
}
