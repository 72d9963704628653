#include "LumoraObjects.h"

namespace aidl::android::hardware::health::implementation {

// In this order: C++ orders the construction of statics within one file only.
::hardware::vantor::lumora::health::BatteryMetricsLogger gBatteryMetricsLogger(
    "/sys/class/power_supply/battery/resistance", "/sys/class/power_supply/battery/voltage_ocv", "",
    600, 86400);
::hardware::vantor::lumora::health::Chargevane gChargevane(
    "", "/sys/devices/platform/soc/soc:vantor,charger/charge_start_level",
    "/sys/devices/platform/soc/soc:vantor,charger/charge_stop_level", 345600, 0, false);
::hardware::vantor::lumora::health::DeviceHealth gDeviceHealth;
::hardware::vantor::lumora::health::LowBatteryShutdownMetrics gShutdownMetrics(
    "/sys/class/power_supply/battery/voltage_now", "persist.vendor.shutdown.voltage_avg");

}  // namespace aidl::android::hardware::health::implementation
