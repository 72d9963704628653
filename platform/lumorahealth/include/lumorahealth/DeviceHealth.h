#pragma once

// Device health checks of the closed health support library: may change a
// reading before it reaches clients.

#include <aidl/android/hardware/health/HealthInfo.h>

namespace hardware::vantor::lumora::health {

class DeviceHealth {
  public:
    DeviceHealth();

    bool update(::aidl::android::hardware::health::HealthInfo* info);
};

}  // namespace hardware::vantor::lumora::health
