#include "HealthImpl.h"

#include <lumorahealth/ChargerDetect.h>

#include "LumoraObjects.h"

namespace aidl::android::hardware::health::implementation {

void HealthImpl::UpdateHealthInfo(HealthInfo* health_info) {
    // What the library answers is not looked at; what it leaves in the record
    // is what clients get.
    gDeviceHealth.update(health_info);
    gBatteryMetricsLogger.logBatteryProperties(*health_info);
    gShutdownMetrics.logShutdownVoltage(*health_info);
    ::hardware::vantor::lumora::health::ChargerDetect::onlineUpdate(health_info);
    gChargevane.update(health_info);
}

}  // namespace aidl::android::hardware::health::implementation
