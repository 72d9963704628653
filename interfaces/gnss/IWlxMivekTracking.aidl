package vendor.wlx.gnss;

import vendor.wlx.gnss.IWlxMivekTrackingCallback;
import vendor.wlx.gnss.WlxMivekSessionParams;

// Location tracking requests, each described by its session parameters.
@VintfStability
interface IWlxMivekTracking {
    int setCallback(in IWlxMivekTrackingCallback callback);
    int requestLocationUpdates(in WlxMivekSessionParams params);
    int removeLocationUpdates(in WlxMivekSessionParams params);
}
