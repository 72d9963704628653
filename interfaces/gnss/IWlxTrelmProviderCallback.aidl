package vendor.wlx.gnss;

import vendor.wlx.gnss.WlxTrelmLocation;
import vendor.wlx.gnss.WlxTrelmProviderStatus;

// Locations and provider status; onLocationsChanged comes last on purpose.
@VintfStability
interface IWlxTrelmProviderCallback {
    void onLocationChanged(in WlxTrelmLocation location);
    void onStatusChanged(in WlxTrelmProviderStatus status);
    void onLocationsChanged(in WlxTrelmLocation[] locations);
}
