#pragma once

// A health reading as the platform's battery properties record, which a
// charger's keep-screen-on predicate is given.

#include <aidl/android/hardware/health/HealthInfo.h>
#include <batteryservice/BatteryService.h>

namespace aidl::android::hardware::health {

void ToBatteryProperties(const HealthInfo& info, ::android::BatteryProperties* props);

}  // namespace aidl::android::hardware::health
