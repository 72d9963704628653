#include "health-impl/ChargerUtils.h"

namespace aidl::android::hardware::health::charger {

ChargerCallback::ChargerCallback(const std::shared_ptr<Health>& service) : service_(service) {}

std::optional<bool> ChargerCallback::ChargerShouldKeepScreenOn() {
    return service_->ShouldKeepScreenOn();
}

bool ChargerCallback::ChargerIsOnline() {
    std::shared_ptr<HalHealthLoop> loop = hal_health_loop_.lock();
    if (!loop) return false;
    return loop->charger_online();
}

void ChargerCallback::ChargerInitConfig(healthd_config* config) {
    std::shared_ptr<HalHealthLoop> loop = hal_health_loop_.lock();
    if (!loop) return;
    service_->OnInit(loop.get(), config);
}

int ChargerCallback::ChargerRegisterEvent(int fd, BoundFunction func, EventWakeup wakeup) {
    std::shared_ptr<HalHealthLoop> loop = hal_health_loop_.lock();
    if (!loop) return -1;
    return loop->RegisterEvent(fd, std::move(func), wakeup);
}

bool ChargerCallback::ChargerEnableSuspend() { return false; }

}  // namespace aidl::android::hardware::health::charger
