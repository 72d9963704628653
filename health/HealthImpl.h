#pragma once

// The device's health service: every reading passes through the closed health
// support library before clients see it.

#include <health-impl/Health.h>

namespace aidl::android::hardware::health::implementation {

class HealthImpl : public Health {
  public:
    using Health::Health;

  protected:
    void UpdateHealthInfo(HealthInfo* health_info) override;
};

}  // namespace aidl::android::hardware::health::implementation
