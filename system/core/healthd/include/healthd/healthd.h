#pragma once

// The health service's configuration record: poll periods, the sysfs path of
// every battery quantity, two optional hooks, the charger's boot minimum and
// the power supplies to ignore.

#include <utils/String8.h>

#include <cstdint>
#include <vector>

namespace android {

// The platform's battery properties record (defined with the health package).
struct BatteryProperties;

}  // namespace android

struct healthd_config {
    int fastPollSeconds;  // while a charger is online; -1 = none
    int slowPollSeconds;  // while no charger is online; -1 = no wake alarm

    // Empty paths are looked for under /sys/class/power_supply at start; one
    // that stays empty means the quantity is not supported.
    android::String8 batteryStatusPath;
    android::String8 batteryHealthPath;
    android::String8 batteryPresentPath;
    android::String8 batteryCapacityPath;
    android::String8 batteryVoltagePath;
    android::String8 batteryTemperaturePath;
    android::String8 batteryTechnologyPath;
    android::String8 batteryCurrentNowPath;
    android::String8 batteryCurrentAveragePath;
    android::String8 batteryChargeCounterPath;
    android::String8 batteryFullChargePath;
    android::String8 batteryCycleCountPath;
    android::String8 batteryCapacityLevelPath;
    android::String8 batteryChargeTimeToFullNowPath;
    android::String8 batteryFullChargeDesignCapacityUahPath;
    android::String8 batteryStateOfHealthPath;
    android::String8 batteryHealthStatusPath;
    android::String8 batteryManufacturingDatePath;
    android::String8 batteryFirstUsageDatePath;
    android::String8 chargingStatePath;
    android::String8 chargingPolicyPath;

    int (*energyCounterReader)(int64_t*);  // energy counter source; none = not supported
    int bootMinimumCapacity;               // percent below which the charger refuses to boot
    bool (*keepScreenOnPredicate)(android::BatteryProperties*);  // none = no opinion
    std::vector<android::String8> ignoredSupplyNames;            // power-supply names to skip
};

// Periods 60 and 600 s; every other field empty or none.
void InitHealthdConfig(struct healthd_config* config);
