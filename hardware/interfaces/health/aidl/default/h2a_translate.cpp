#include "health-impl/h2a_translate.h"

namespace android::h2a {

namespace aidl_health = ::aidl::android::hardware::health;
namespace V1_0 = ::android::hardware::health::V1_0;
namespace V2_0 = ::android::hardware::health::V2_0;
namespace V2_1 = ::android::hardware::health::V2_1;

bool translate(const V2_0::StorageInfo& in, aidl_health::StorageInfo* out) {
    out->eol = in.eol;
    out->lifetimeA = in.lifetimeA;
    out->lifetimeB = in.lifetimeB;
    out->version = in.version;
    return true;
}

bool translate(const V2_0::DiskStats& in, aidl_health::DiskStats* out) {
    out->reads = static_cast<int64_t>(in.reads);
    out->readMerges = static_cast<int64_t>(in.readMerges);
    out->readSectors = static_cast<int64_t>(in.readSectors);
    out->readTicks = static_cast<int64_t>(in.readTicks);
    out->writes = static_cast<int64_t>(in.writes);
    out->writeMerges = static_cast<int64_t>(in.writeMerges);
    out->writeSectors = static_cast<int64_t>(in.writeSectors);
    out->writeTicks = static_cast<int64_t>(in.writeTicks);
    out->ioInFlight = static_cast<int64_t>(in.ioInFlight);
    out->ioTicks = static_cast<int64_t>(in.ioTicks);
    out->ioInQueue = static_cast<int64_t>(in.ioInQueue);
    return true;
}

bool translate(const V2_0::HealthInfo& in, aidl_health::HealthInfo* out) {
    const V1_0::HealthInfo& legacy = in.legacy;
    out->chargerAcOnline = legacy.chargerAcOnline;
    out->chargerUsbOnline = legacy.chargerUsbOnline;
    out->chargerWirelessOnline = legacy.chargerWirelessOnline;
    out->maxChargingCurrentMicroamps = legacy.maxChargingCurrent;
    out->maxChargingVoltageMicrovolts = legacy.maxChargingVoltage;
    out->batteryStatus = static_cast<aidl_health::BatteryStatus>(legacy.batteryStatus);
    out->batteryHealth = static_cast<aidl_health::BatteryHealth>(legacy.batteryHealth);
    out->batteryPresent = legacy.batteryPresent;
    out->batteryLevel = legacy.batteryLevel;
    out->batteryVoltageMillivolts = legacy.batteryVoltage;
    out->batteryTemperatureTenthsCelsius = legacy.batteryTemperature;
    out->batteryCurrentMicroamps = legacy.batteryCurrent;
    out->batteryCycleCount = legacy.batteryCycleCount;
    out->batteryFullChargeUah = legacy.batteryFullCharge;
    out->batteryChargeCounterUah = legacy.batteryChargeCounter;
    out->batteryTechnology = legacy.batteryTechnology;
    out->batteryCurrentAverageMicroamps = in.batteryCurrentAverage;
    out->diskStats.resize(in.diskStats.size());
    for (size_t i = 0; i < in.diskStats.size(); ++i) translate(in.diskStats[i], &out->diskStats[i]);
    out->storageInfos.resize(in.storageInfos.size());
    for (size_t i = 0; i < in.storageInfos.size(); ++i) {
        translate(in.storageInfos[i], &out->storageInfos[i]);
    }
    return true;
}

bool translate(const V2_1::HealthInfo& in, aidl_health::HealthInfo* out) {
    translate(in.legacy, out);
    out->batteryCapacityLevel =
        static_cast<aidl_health::BatteryCapacityLevel>(in.batteryCapacityLevel);
    out->batteryChargeTimeToFullNowSeconds = in.batteryChargeTimeToFullNowSeconds;
    out->batteryFullChargeDesignCapacityUah = in.batteryFullChargeDesignCapacityUah;
    return true;
}

}  // namespace android::h2a
