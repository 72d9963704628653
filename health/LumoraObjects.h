#pragma once

// The closed health support library's objects, one each for the whole
// program. Defined in one file, so they are made in a fixed order before
// main runs.

#include <lumorahealth/BatteryMetricsLogger.h>
#include <lumorahealth/Chargevane.h>
#include <lumorahealth/DeviceHealth.h>
#include <lumorahealth/LowBatteryShutdownMetrics.h>

namespace aidl::android::hardware::health::implementation {

extern ::hardware::vantor::lumora::health::BatteryMetricsLogger gBatteryMetricsLogger;
extern ::hardware::vantor::lumora::health::Chargevane gChargevane;
extern ::hardware::vantor::lumora::health::DeviceHealth gDeviceHealth;
extern ::hardware::vantor::lumora::health::LowBatteryShutdownMetrics gShutdownMetrics;

}  // namespace aidl::android::hardware::health::implementation
