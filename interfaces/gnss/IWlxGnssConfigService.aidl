package vendor.wlx.gnss;

import vendor.wlx.gnss.IWlxGnssConfigServiceCallback;
import vendor.wlx.gnss.WlxGnssConstellationType;
import vendor.wlx.gnss.WlxNtripConnectionParams;

// GNSS engine configuration; the two asking methods answer through the
// callback.
@VintfStability
interface IWlxGnssConfigService {
    void disableRTKNtripStream();
    void enableRTKNtripStream(in WlxNtripConnectionParams params, in boolean enableRtk);
    void getGnssSvTypeConfig();
    void getRobustLocationConfig();
    boolean init(in IWlxGnssConfigServiceCallback callback);
    void resetGnssSvTypeConfig();
    void setGnssSvTypeConfig(in WlxGnssConstellationType[] disabledSvTypes);
    void setRobustLocationConfig(in boolean enable, in boolean enableForE911);
    void updateNTRIPGGAConsent(in boolean consentAccepted);
}
