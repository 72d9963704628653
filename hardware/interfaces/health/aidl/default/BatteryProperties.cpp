#include "health-impl/BatteryProperties.h"

namespace aidl::android::hardware::health {

void ToBatteryProperties(const HealthInfo& info, ::android::BatteryProperties* props) {
    props->chargerAcOnline = info.chargerAcOnline;
    props->chargerUsbOnline = info.chargerUsbOnline;
    props->chargerWirelessOnline = info.chargerWirelessOnline;
    props->chargerDockOnline = info.chargerDockOnline;
    props->maxChargingCurrent = info.maxChargingCurrentMicroamps;
    props->maxChargingVoltage = info.maxChargingVoltageMicrovolts;
    props->batteryStatus = static_cast<int>(info.batteryStatus);
    props->batteryHealth = static_cast<int>(info.batteryHealth);
    props->batteryPresent = info.batteryPresent;
    props->batteryLevel = info.batteryLevel;
    props->batteryVoltage = info.batteryVoltageMillivolts;
    props->batteryTemperature = info.batteryTemperatureTenthsCelsius;
    props->batteryCurrent = info.batteryCurrentMicroamps;
    props->batteryCycleCount = info.batteryCycleCount;
    props->batteryFullCharge = info.batteryFullChargeUah;
    props->batteryChargeCounter = info.batteryChargeCounterUah;
    props->batteryTechnology = ::android::String8(info.batteryTechnology.c_str());
}

}  // namespace aidl::android::hardware::health
