package android.hardware.health;

import android.hardware.health.BatteryChargingPolicy;
import android.hardware.health.BatteryHealthData;
import android.hardware.health.BatteryStatus;
import android.hardware.health.DiskStats;
import android.hardware.health.HealthInfo;
import android.hardware.health.IHealthInfoCallback;
import android.hardware.health.StorageInfo;

// The health service: battery and charger readings, single properties, the
// charging policy, and callbacks told every new reading.
@VintfStability
interface IHealth {
    // Service-specific error: the reading failed for another reason.
    const int STATUS_UNKNOWN = 2;

    int getChargeCounterUah();
    int getCurrentNowMicroamps();
    int getCurrentAverageMicroamps();
    int getCapacity();
    long getEnergyCounterNwh();
    BatteryStatus getChargeStatus();
    BatteryChargingPolicy getChargingPolicy();
    void setChargingPolicy(in BatteryChargingPolicy value);
    BatteryHealthData getBatteryHealthData();
    StorageInfo[] getStorageInfo();
    DiskStats[] getDiskStats();
    HealthInfo getHealthInfo();
    void update();
    void registerCallback(in IHealthInfoCallback callback);
    void unregisterCallback(in IHealthInfoCallback callback);
}
