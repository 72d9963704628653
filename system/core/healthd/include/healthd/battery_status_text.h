#pragma once

// The power-supply class's battery status texts and their values.

#include <aidl/android/hardware/health/BatteryStatus.h>

#include <optional>
#include <string>

namespace android {

// "Unknown", "Charging", "Discharging", "Not charging" or "Full"; nothing
// for any other text.
std::optional<aidl::android::hardware::health::BatteryStatus> BatteryStatusFromText(
        const std::string& text);

}  // namespace android
