#include "lumorahealth/BatteryMetricsLogger.h"

#include <string>

#include "Journal.h"

namespace hardware::vantor::lumora::health {

using internal::Journal;
using internal::Quoted;

BatteryMetricsLogger::BatteryMetricsLogger(const char* resistance_path, const char* ocv_path,
                                           const char* averages_path, int sample_period,
                                           int upload_period) {
    Journal("BatteryMetricsLogger(" + Quoted(resistance_path) + ", " + Quoted(ocv_path) + ", " +
            Quoted(averages_path) + ", " + std::to_string(sample_period) + ", " +
            std::to_string(upload_period) + ")");
}

bool BatteryMetricsLogger::logBatteryProperties(
    const ::aidl::android::hardware::health::HealthInfo& info) {
    Journal(internal::CallWithRecord("BatteryMetricsLogger::logBatteryProperties", info));
    return true;
}

}  // namespace hardware::vantor::lumora::health
