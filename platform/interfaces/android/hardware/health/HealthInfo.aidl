package android.hardware.health;

import android.hardware.health.BatteryCapacityLevel;
import android.hardware.health.BatteryChargingPolicy;
import android.hardware.health.BatteryChargingState;
import android.hardware.health.BatteryHealth;
import android.hardware.health.BatteryHealthData;
import android.hardware.health.BatteryStatus;
import android.hardware.health.DiskStats;
import android.hardware.health.StorageInfo;

// One reading of the battery and the chargers. The defaults are those of a
// reading before anything was read.
@VintfStability
parcelable HealthInfo {
    boolean chargerAcOnline;
    boolean chargerUsbOnline;
    boolean chargerWirelessOnline;
    boolean chargerDockOnline;
    int maxChargingCurrentMicroamps;
    int maxChargingVoltageMicrovolts;
    BatteryStatus batteryStatus = BatteryStatus.UNKNOWN;
    BatteryHealth batteryHealth = BatteryHealth.UNKNOWN;
    boolean batteryPresent;
    int batteryLevel;
    int batteryVoltageMillivolts;
    int batteryTemperatureTenthsCelsius;
    int batteryCurrentMicroamps;
    int batteryCycleCount;
    int batteryFullChargeUah;
    int batteryChargeCounterUah;
    String batteryTechnology;
    int batteryCurrentAverageMicroamps;
    DiskStats[] diskStats;
    StorageInfo[] storageInfos;
    BatteryCapacityLevel batteryCapacityLevel = BatteryCapacityLevel.UNSUPPORTED;
    long batteryChargeTimeToFullNowSeconds = -1;
    int batteryFullChargeDesignCapacityUah;
    @nullable BatteryHealthData batteryHealthData;
    BatteryChargingState chargingState;
    BatteryChargingPolicy chargingPolicy;
}
