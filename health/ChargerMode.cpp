// Picks charger mode from the arguments and, before handing the service to the charger, polls the
// battery's sysfs status for a limited time.
#define LOG_TAG "android.hardware.health@2.1-impl-brelo"

#include "ChargerMode.h"

#include <android-base/file.h>
#include <android-base/logging.h>
#include <android-base/strings.h>
#include <health-impl/ChargerUtils.h>
#include <healthd/battery_status_text.h>

#include <cstring>
#include <string>

#include "platform/host/clock.h"
#include "platform/host/sys_path.h"

namespace aidl::android::hardware::health::implementation {
namespace {

constexpr char kBatteryStatusPath[] = "/sys/class/power_supply/battery/status";
constexpr int kStatusReads = 6;
constexpr int64_t kStatusPauseMs = 1000;

// A failed read, a text that maps to no status and the status UNKNOWN all count as not known yet,
// so the caller tries again.
bool BatteryStatusKnown() {
    std::string text;
    if (!::android::base::ReadFileToString(platform::host::SysPath(kBatteryStatusPath), &text)) {
        return false;
    }
    // sysfs text normally ends in a newline, which is trimmed before the lookup.
    auto status = ::android::BatteryStatusFromText(::android::base::Trim(text));
    return status.has_value() && *status != BatteryStatus::UNKNOWN;
}

}  // namespace

bool ChargerModeRequested(int argc, char** argv) {
    return argc > 1 && argv[1] != nullptr && std::strcmp(argv[1], "--charger") == 0;
}

void WaitForBatteryStatus() {
    for (int i = 0; i < kStatusReads; ++i) {
        if (BatteryStatusKnown()) return;
        // The pause follows each failed read, the last included, so giving up takes about 6 x 1000
        // ms plus the reads.
        platform::host::SleepMs(kStatusPauseMs);
    }
    LOG(ERROR) << "Timeout waiting for battery status become available.";
}

int RunChargerMode(const std::shared_ptr<HealthImpl>& service) {
    LOG(INFO) << "Starting charger mode with UI.";
    WaitForBatteryStatus();
    // The callback and the charger's main function share the one service object.
    auto charger_callback = std::make_shared<charger::ChargerCallback>(service);
    return charger::ChargerModeMain(service, charger_callback);
}

}  // namespace aidl::android::hardware::health::implementation
