package vendor.wlx.gnss;

import vendor.wlx.gnss.WlxAGnssStatusIpV4;
import vendor.wlx.gnss.WlxAGnssStatusIpV6;

// Assisted-GNSS status reports from the GNSS service to its client.
@VintfStability
interface IWlxAGnssCallback {
    void locAidlAgnssStatusIpV4Cb(in WlxAGnssStatusIpV4 status);
    void locAidlAgnssStatusIpV6Cb(in WlxAGnssStatusIpV6 status);
}
