#include "health-impl/HalHealthLoop.h"

#include <android-base/logging.h>

namespace aidl::android::hardware::health {

void HalHealthLoop::Init(struct healthd_config* config) { callback_->OnInit(this, config); }

void HalHealthLoop::Heartbeat() { callback_->OnHeartbeat(); }

int HalHealthLoop::PrepareToWait() { return callback_->OnPrepareToWait(); }

void HalHealthLoop::ScheduleBatteryUpdate() {
    // In normal mode update() already tells the registered clients.
    auto res = service_->update();
    if (!res.isOk()) {
        LOG(WARNING) << "update() on the health HAL implementation failed with "
                     << res.getDescription();
    }

    HealthInfo health_info;
    res = service_->getHealthInfo(&health_info);
    CHECK(res.isOk()) << "getHealthInfo() on the health HAL implementation failed with "
                      << res.getDescription();

    callback_->OnHealthInfoChanged(health_info);
    charger_online_ = health_info.chargerAcOnline || health_info.chargerUsbOnline ||
                      health_info.chargerWirelessOnline || health_info.chargerDockOnline;
    AdjustWakealarmPeriods(charger_online_);
}

}  // namespace aidl::android::hardware::health
