package vendor.wlx.gnss;

import vendor.wlx.gnss.WlxMivekSessionParams;

// Tracking requests and user consent, from the GNSS service.
@VintfStability
interface IWlxMivekTrackingCallback {
    void requestLocationUpdatesCb(in WlxMivekSessionParams params);
    void removeLocationUpdatesCb(in WlxMivekSessionParams params);
    void setUserConsent(in WlxMivekSessionParams params, in boolean consent);
}
