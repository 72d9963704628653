#pragma once

// What the charger needs of a health reading.

#include <aidl/android/hardware/health/BatteryStatus.h>

#include <cstdint>

namespace android {

struct ChargerHealthInfo {
    int32_t battery_level;  // percent
    aidl::android::hardware::health::BatteryStatus battery_status;
};

}  // namespace android
