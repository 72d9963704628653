#pragma once

// Shutdown-voltage metrics of the closed health support library: told every
// battery reading.

#include <aidl/android/hardware/health/HealthInfo.h>

namespace hardware::vantor::lumora::health {

class LowBatteryShutdownMetrics {
  public:
    // `voltage_path` is the battery's voltage file, `property` the persistent
    // property it keeps the average in.
    LowBatteryShutdownMetrics(const char* voltage_path, const char* property);

    bool logShutdownVoltage(const ::aidl::android::hardware::health::HealthInfo& info);
};

}  // namespace hardware::vantor::lumora::health
