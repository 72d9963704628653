#pragma once

// The charger's view of the health service and its loop.

#include <health/HealthLoop.h>

#include <optional>

#include "healthd/healthd.h"

namespace android {

class ChargerConfigurationInterface {
  public:
    virtual ~ChargerConfigurationInterface() = default;

    // Whether the screen stays on; no answer means yes.
    virtual std::optional<bool> ChargerShouldKeepScreenOn() = 0;
    virtual bool ChargerIsOnline() = 0;
    // Hands the configuration to the service, which registers itself.
    virtual void ChargerInitConfig(healthd_config* config) = 0;
    using BoundFunction = hardware::health::HealthLoop::BoundFunction;
    using EventWakeup = hardware::health::HealthLoop::EventWakeup;
    // 0, or -1 when the descriptor could not be registered.
    virtual int ChargerRegisterEvent(int fd, BoundFunction func, EventWakeup wakeup) = 0;
    // Whether the charger may turn autosuspend on and off.
    virtual bool ChargerEnableSuspend() = 0;
};

}  // namespace android
