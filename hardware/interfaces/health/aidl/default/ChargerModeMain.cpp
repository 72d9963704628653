#include <android-base/logging.h>

#include "health-impl/ChargerUtils.h"

namespace aidl::android::hardware::health::charger {

int ChargerModeMain(const std::shared_ptr<Health>& binder,
                    const std::shared_ptr<ChargerCallback>& charger_callback) {
    LOG(INFO) << "Starting charger mode.";
    auto loop_callback = std::make_shared<LoopCallback>(binder, charger_callback.get());
    // A health loop is never destroyed: it, and the charger its callback owns,
    // stay until the process ends.
    auto* hal_health_loop = new std::shared_ptr<HalHealthLoop>(
            std::make_shared<HalHealthLoop>(binder, loop_callback));
    charger_callback->set_hal_health_loop(*hal_health_loop);
    return (*hal_health_loop)->StartLoop();
}

}  // namespace aidl::android::hardware::health::charger
