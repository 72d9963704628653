package vendor.wlx.gnss;

import vendor.wlx.gnss.IWlxGnssNiCallback;
import vendor.wlx.gnss.WlxGnssUserResponseType;

// Answers to network-initiated notifications.
@VintfStability
interface IWlxGnssNi {
    void respond(in int notifId, in WlxGnssUserResponseType userResponse);
    void setVendorCallback(in IWlxGnssNiCallback callback);
}
