package vendor.wlx.gnss;

import vendor.wlx.gnss.WlxGnssConstellationType;
import vendor.wlx.gnss.WlxRobustLocationInfo;

// Answers to the asking methods of the configuration service.
@VintfStability
interface IWlxGnssConfigServiceCallback {
    void getGnssSvTypeConfigCb(in WlxGnssConstellationType[] disabledSvTypes);
    void getRobustLocationConfigCb(in WlxRobustLocationInfo info);
}
