#pragma once

// The platform's battery records beside the health package: one property
// value, and the battery properties a charger's keep-screen-on predicate is
// given.

#include <utils/String8.h>

#include <cstdint>

namespace android {

// Property ids of BatteryMonitor::getProperty and the IHealth getters.
enum {
    BATTERY_PROP_CHARGE_COUNTER = 1,
    BATTERY_PROP_CURRENT_NOW = 2,
    BATTERY_PROP_CURRENT_AVG = 3,
    BATTERY_PROP_CAPACITY = 4,
    BATTERY_PROP_ENERGY_COUNTER = 5,
    BATTERY_PROP_BATTERY_STATUS = 6,
    BATTERY_PROP_MANUFACTURING_DATE = 7,
    BATTERY_PROP_FIRST_USAGE_DATE = 8,
    BATTERY_PROP_CHARGING_POLICY = 9,
    BATTERY_PROP_STATE_OF_HEALTH = 10,
    BATTERY_PROP_PART_STATUS = 12,
};

// One battery property as getProperty answers it.
struct BatteryProperty {
    int64_t valueInt64;
};

struct BatteryProperties {
    bool chargerAcOnline;
    bool chargerUsbOnline;
    bool chargerWirelessOnline;
    bool chargerDockOnline;
    int maxChargingCurrent;
    int maxChargingVoltage;
    int batteryStatus;
    int batteryHealth;
    bool batteryPresent;
    int batteryLevel;
    int batteryVoltage;
    int batteryTemperature;
    int batteryCurrent;
    int batteryCycleCount;
    int batteryFullCharge;
    int batteryChargeCounter;
    String8 batteryTechnology;
};

}  // namespace android
