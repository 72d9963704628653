#pragma once

// The off-mode charger tied to the health interface service and its loop:
// the charger's view of the service (ChargerCallback), the loop's callback
// that owns the charger (LoopCallback), and the entry of charger mode.

#include <charger/charger.h>
#include <charger/charger_configuration_interface.h>

#include <memory>
#include <optional>

#include "health-impl/HalHealthLoop.h"
#include "health-impl/HalHealthLoopCallback.h"
#include "health-impl/Health.h"

namespace aidl::android::hardware::health::charger {

class ChargerCallback : public ::android::ChargerConfigurationInterface {
  public:
    explicit ChargerCallback(const std::shared_ptr<Health>& service);

    std::optional<bool> ChargerShouldKeepScreenOn() override;
    // False once the loop is gone.
    bool ChargerIsOnline() override;
    // Hands the configuration to the service while the loop lives.
    void ChargerInitConfig(healthd_config* config) override;
    // -1 once the loop is gone.
    int ChargerRegisterEvent(int fd, BoundFunction func, EventWakeup wakeup) override;
    // Autosuspend is never requested.
    bool ChargerEnableSuspend() override;

    void set_hal_health_loop(const std::weak_ptr<HalHealthLoop>& hal_health_loop) {
        hal_health_loop_ = hal_health_loop;
    }

  private:
    std::shared_ptr<Health> service_;
    std::weak_ptr<HalHealthLoop> hal_health_loop_;
};

class LoopCallback : public HalHealthLoopCallback {
  public:
    LoopCallback(const std::shared_ptr<Health>& service, ChargerCallback* charger_callback);

    void OnInit(HalHealthLoop* hal_health_loop, struct healthd_config* config) override;
    void OnHeartbeat() override;
    // The earlier of the service's and the charger's wishes; -1 when neither has one.
    int OnPrepareToWait() override;
    void OnHealthInfoChanged(const HealthInfo& health_info) override;

  private:
    std::shared_ptr<Health> service_;
    std::unique_ptr<::android::Charger> charger_;
};

// Runs the charger around the health loop, serving the interface meanwhile;
// 2 when the loop cannot start, 3 when it ends.
int ChargerModeMain(const std::shared_ptr<Health>& binder,
                    const std::shared_ptr<ChargerCallback>& charger_callback);

}  // namespace aidl::android::hardware::health::charger
