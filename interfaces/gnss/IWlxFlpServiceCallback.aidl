package vendor.wlx.gnss;

import vendor.wlx.gnss.WlxBatchOptions;
import vendor.wlx.gnss.WlxBatchStatusInfo;
import vendor.wlx.gnss.WlxLocation;

// Tracked and batched locations, batching status and the allocated power.
@VintfStability
interface IWlxFlpServiceCallback {
    void gnssBatchingStatusCb(in WlxBatchStatusInfo status, in int[] completedTripClientIds);
    void gnssLocationBatchingCb(in WlxBatchOptions options, in WlxLocation[] locations);
    void gnssLocationTrackingCb(in WlxLocation location);
    void gnssMaxPowerAllocatedCb(in int powerMw);
}
