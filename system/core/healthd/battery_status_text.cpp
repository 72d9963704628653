/*
 * Maps a battery status text to its BatteryStatus by exact, case-sensitive match; unlisted text,
 * the empty string included, gives nullopt, while "Unknown" gives UNKNOWN.
 */
#include "healthd/battery_status_text.h"

#include <map>

namespace android {

using aidl::android::hardware::health::BatteryStatus;

std::optional<BatteryStatus> BatteryStatusFromText(const std::string& text) {
    // Built on the first call and never freed, so no destructor runs at exit.
    static const auto* kStatuses = new std::map<std::string, BatteryStatus>{
            {"Unknown", BatteryStatus::UNKNOWN},
            {"Charging", BatteryStatus::CHARGING},
            {"Discharging", BatteryStatus::DISCHARGING},
            {"Not charging", BatteryStatus::NOT_CHARGING},
            {"Full", BatteryStatus::FULL},
    };
    auto it = kStatuses->find(text);
    if (it == kStatuses->end()) return std::nullopt;
    return it->second;
}

}  // namespace android
