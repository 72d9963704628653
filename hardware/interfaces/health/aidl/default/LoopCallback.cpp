#include "health-impl/ChargerUtils.h"

namespace aidl::android::hardware::health::charger {

LoopCallback::LoopCallback(const std::shared_ptr<Health>& service,
                           ChargerCallback* charger_callback)
    : service_(service), charger_(std::make_unique<::android::Charger>(charger_callback)) {}

void LoopCallback::OnInit(HalHealthLoop* /*hal_health_loop*/, struct healthd_config* config) {
    charger_->OnInit(config);
}

void LoopCallback::OnHeartbeat() {
    service_->OnHeartbeat();
    charger_->OnHeartbeat();
}

int LoopCallback::OnPrepareToWait() {
    int service_timeout = service_->OnPrepareToWait();
    int charger_timeout = charger_->OnPrepareToWait();
    if (service_timeout < 0 || (charger_timeout >= 0 && charger_timeout < service_timeout)) {
        return charger_timeout;
    }
    return service_timeout;
}

void LoopCallback::OnHealthInfoChanged(const HealthInfo& health_info) {
    charger_->OnHealthInfoChanged(
            ::android::ChargerHealthInfo{health_info.batteryLevel, health_info.batteryStatus});
    // Tells the registered clients.
    service_->OnHealthInfoChanged(health_info);
}

}  // namespace aidl::android::hardware::health::charger
