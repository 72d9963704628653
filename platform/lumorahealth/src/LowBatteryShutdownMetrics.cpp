/*
 * Writes a journal line for the constructor and for each logShutdownVoltage call; the path and
 * property name are only quoted there, not kept or opened.
 */
#include "lumorahealth/LowBatteryShutdownMetrics.h"

#include "Journal.h"

namespace hardware::vantor::lumora::health {

using internal::Journal;
using internal::Quoted;

LowBatteryShutdownMetrics::LowBatteryShutdownMetrics(const char* voltage_path,
                                                     const char* property) {
    Journal("LowBatteryShutdownMetrics(" + Quoted(voltage_path) + ", " + Quoted(property) + ")");
}

bool LowBatteryShutdownMetrics::logShutdownVoltage(
    const ::aidl::android::hardware::health::HealthInfo& info) {
    Journal(internal::CallWithRecord("LowBatteryShutdownMetrics::logShutdownVoltage", info));
    // Success is unconditional: no voltage is looked at here.
    return true;
}

}  // namespace hardware::vantor::lumora::health
