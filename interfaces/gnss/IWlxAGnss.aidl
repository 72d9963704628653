package vendor.wlx.gnss;

import vendor.wlx.gnss.IWlxAGnssCallback;
import vendor.wlx.gnss.WlxAGnssType;
import vendor.wlx.gnss.WlxApnType;

// The state of the data connection assisted GNSS uses, reported by the
// platform side; the GNSS service answers through the callback.
@VintfStability
interface IWlxAGnss {
    boolean dataConnClosedExt(in WlxAGnssType agnssType);
    boolean dataConnFailedExt(in WlxAGnssType agnssType);
    boolean dataConnOpenExt(in String apn, in WlxApnType apnType, in WlxAGnssType agnssType);
    void setCallbackExt(in IWlxAGnssCallback callback);
}
