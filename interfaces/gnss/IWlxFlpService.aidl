package vendor.wlx.gnss;

import vendor.wlx.gnss.IWlxFlpServiceCallback;

// FLP sessions, batched locations and aiding data; getMaxPowerAllocated
// answers through the callback.
@VintfStability
interface IWlxFlpService {
    void deleteAidingData(in long flags);
    int getAllBatchedLocations(in int sessionId);
    int getAllSupportedFeatures();
    void getMaxPowerAllocated();
    boolean init(in IWlxFlpServiceCallback callback);
    int startFlpSession(in int id, in int flags, in long minIntervalNs, in int minDistanceM,
            in int tripDistanceM, in int power, in int sessionType);
    int stopFlpSession(in int id);
    int updateFlpSession(in int id, in int flags, in long minIntervalNs, in int minDistanceM,
            in int tripDistanceM, in int power, in int sessionType);
    void updateDovraThrottle(in boolean throttle);
}
