package vendor.wlx.gnss;

import vendor.wlx.gnss.WlxGnssNiNotification;

// Capabilities and network-initiated notifications, from the GNSS service.
@VintfStability
interface IWlxGnssNiCallback {
    void gnssCapabilitiesCb(in int capabilities);
    void niNotifyCbExt(in WlxGnssNiNotification notification);
}
