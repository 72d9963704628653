#pragma once

// Charger detection of the closed health support library: class functions
// only.

#include <aidl/android/hardware/health/HealthInfo.h>

#include <string>

namespace hardware::vantor::lumora::health {

class ChargerDetect {
  public:
    // Fills `name` with the USB-C port's supply name when it finds one.
    static void populateTcpmPsyName(std::string* name);
    static bool onlineUpdate(::aidl::android::hardware::health::HealthInfo* info);
};

}  // namespace hardware::vantor::lumora::health
