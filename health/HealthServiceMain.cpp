// Builds the configuration, wraps it in the health service, then runs either the charger or the
// health loop and returns that mode's result.
#define LOG_TAG "android.hardware.health@2.1-impl-brelo"

#include "HealthServiceMain.h"

#include <android-base/logging.h>
#include <android/binder_interface_utils.h>
#include <health-impl/HalHealthLoop.h>
#include <lumorahealth/ChargerDetect.h>

#include <string>

#include "ChargerMode.h"
#include "LumoraObjects.h"

namespace aidl::android::hardware::health::implementation {

std::unique_ptr<struct healthd_config> MakeDeviceHealthdConfig() {
    auto config = std::make_unique<struct healthd_config>();
    // The defaults go in first, because filling them in later would overwrite the device's values
    // set below.
    InitHealthdConfig(config.get());

    {
        std::string tcpm_psy_name;  // what the library fills in is not needed
        ::hardware::vantor::lumora::health::ChargerDetect::populateTcpmPsyName(&tcpm_psy_name);
    }
    gChargevane.setWirelessNotSupported();

    config->fastPollSeconds = 120;
    // By the rule in HealthLoop::AdjustWakealarmPeriods, 120 and -1 mean an alarm every 120 s with
    // a charger, and without one no alarm but a 120000 ms poll while awake.
    config->slowPollSeconds = -1;
    config->bootMinimumCapacity = 11;
    return config;
}

std::shared_ptr<HealthImpl> MakeHealthService(std::unique_ptr<struct healthd_config> config) {
    // Ownership of the configuration moves into the service; the caller's pointer is empty
    // afterwards.
    return ::ndk::SharedRefBase::make<HealthImpl>("default", std::move(config));
}

int RunNormalMode(const std::shared_ptr<HealthImpl>& service) {
    LOG(INFO) << "Starting health HAL.";
    // A health loop is never destroyed; it stays reachable until the process ends.
    static HalHealthLoop* hal_health_loop = new HalHealthLoop(service, service);
    return hal_health_loop->StartLoop();
}

int HealthServiceMain(int argc, char** argv) {
    // The service is built before the arguments are looked at, so both modes get the same
    // configuration and the same library start calls.
    std::shared_ptr<HealthImpl> service = MakeHealthService(MakeDeviceHealthdConfig());
    if (ChargerModeRequested(argc, argv)) return RunChargerMode(service);
    return RunNormalMode(service);
}

}  // namespace aidl::android::hardware::health::implementation
