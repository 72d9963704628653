package vendor.wlx.gnss;

import vendor.wlx.gnss.IWlxGeofenceServiceCallback;

// Geofences added, paused, resumed, updated and removed by the client.
@VintfStability
interface IWlxGeofenceService {
    void addGeofence(in int id, in double latitude, in double longitude, in double radiusM,
            in int lastTransition, in int monitorTransitions, in int notificationResponsivenessMs,
            in int unknownTimerMs, in int dwellTimeS);
    boolean init(in IWlxGeofenceServiceCallback callback);
    void pauseGeofence(in int id);
    void removeGeofence(in int id);
    void resumeGeofence(in int id, in int monitorTransitions);
    void updateGeofence(in int id, in int monitorTransitions, in int notificationResponsivenessMs);
}
