package vendor.wlx.gnss;

import vendor.wlx.gnss.IWlxGeocoderCallback;
import vendor.wlx.gnss.WlxAddress;
import vendor.wlx.gnss.WlxLocation;

// Locations with their addresses, injected by the client.
@VintfStability
interface IWlxGeocoder {
    void setCallback(in IWlxGeocoderCallback callback);
    void injectLocationAndAddr(in WlxLocation location, in WlxAddress address);
}
