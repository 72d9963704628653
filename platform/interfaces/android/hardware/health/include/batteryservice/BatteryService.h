#pragma once

// The platform's battery records beside the health package: one property
// value, and the battery properties a charger's keep-screen-on predicate is
// given.

#include <utils/String8.h>

#include <cstdint>

namespace android {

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
