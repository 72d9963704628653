#pragma once

// The health loop bound to a health interface object and a callback: every
// battery update asks the object for a fresh reading, hands it to the
// callback and re-arms the wake alarm for the charger state.

#include <aidl/android/hardware/health/IHealth.h>
#include <health/HealthLoop.h>

#include <memory>

#include "health-impl/HalHealthLoopCallback.h"

namespace aidl::android::hardware::health {

class HalHealthLoop : public ::android::hardware::health::HealthLoop {
  public:
    HalHealthLoop(std::shared_ptr<IHealth> service, std::shared_ptr<HalHealthLoopCallback> callback)
        : service_(std::move(service)), callback_(std::move(callback)) {}

    const std::shared_ptr<IHealth>& service() { return service_; }
    bool charger_online() const { return charger_online_; }

  protected:
    void Init(struct healthd_config* config) override;
    void Heartbeat() override;
    int PrepareToWait() override;
    void ScheduleBatteryUpdate() override;

  private:
    std::shared_ptr<IHealth> service_;
    std::shared_ptr<HalHealthLoopCallback> callback_;
    bool charger_online_ = false;
};

}  // namespace aidl::android::hardware::health
