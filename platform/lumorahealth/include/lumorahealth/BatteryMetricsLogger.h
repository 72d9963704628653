#pragma once

// Battery metrics logger of the closed health support library: told every
// battery reading.

#include <aidl/android/hardware/health/HealthInfo.h>

namespace hardware::vantor::lumora::health {

class BatteryMetricsLogger {
  public:
    // `resistance_path` and `ocv_path` are sysfs files it samples, `averages_path`
    // where it keeps its averages ("" = nowhere); the periods are in seconds.
    BatteryMetricsLogger(const char* resistance_path, const char* ocv_path,
                         const char* averages_path, int sample_period, int upload_period);

    bool logBatteryProperties(const ::aidl::android::hardware::health::HealthInfo& info);
};

}  // namespace hardware::vantor::lumora::health
