package vendor.wlx.gnss;

import vendor.wlx.gnss.WlxLocation;

// Outcomes of the geofence operations, breaches and the geofence status.
@VintfStability
interface IWlxGeofenceServiceCallback {
    void gnssAddGeofencesCb(in int count, in int[] errors, in int[] ids);
    void gnssGeofenceBreachCb(in int count, in int[] ids, in WlxLocation location,
            in int transition, in long timestamp);
    void gnssGeofenceStatusCb(in int status, in int source);
    void gnssPauseGeofencesCb(in int count, in int[] errors, in int[] ids);
    void gnssRemoveGeofencesCb(in int count, in int[] errors, in int[] ids);
    void gnssResumeGeofencesCb(in int count, in int[] errors, in int[] ids);
}
