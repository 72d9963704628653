package vendor.wlx.gnss;

import vendor.wlx.gnss.WlxLocation;

// A location whose address the service asks for.
@VintfStability
interface IWlxGeocoderCallback {
    void getAddrFromLocationCb(in WlxLocation location);
}
