#pragma once

// The battery monitor: finds the battery's and the chargers' power-supply
// files once, re-reads them into a HealthInfo on every update, answers single
// property queries, reads and writes the charging policy, and writes the
// kernel-log summary line and the text dump. Runs on the health service's one
// thread; takes no lock.

#include <aidl/android/hardware/health/HealthInfo.h>
#include <batteryservice/BatteryService.h>
#include <utils/Errors.h>
#include <utils/String8.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "healthd/healthd.h"

namespace android {

class BatteryMonitor {
  public:
    using HealthInfo = ::aidl::android::hardware::health::HealthInfo;

    // Power-supply types, from a supply's "type" file.
    enum PowerSupplyType {
        ANDROID_POWER_SUPPLY_TYPE_UNKNOWN = 0,
        ANDROID_POWER_SUPPLY_TYPE_AC = 1,
        ANDROID_POWER_SUPPLY_TYPE_USB = 2,
        ANDROID_POWER_SUPPLY_TYPE_WIRELESS = 3,
        ANDROID_POWER_SUPPLY_TYPE_BATTERY = 4,
        ANDROID_POWER_SUPPLY_TYPE_DOCK = 5,
    };

    BatteryMonitor();
    ~BatteryMonitor();
    BatteryMonitor(const BatteryMonitor&) = delete;
    BatteryMonitor& operator=(const BatteryMonitor&) = delete;

    // Walks the power-supply class directory once; keeps `config` and fills
    // its empty paths. No battery: both poll periods become -1.
    void init(struct healthd_config* config);
    // Re-reads every configured file into the health info.
    void updateValues();
    const HealthInfo& getHealthInfo() const;
    // The summary line of the latest health info, to the kernel log.
    void logValues();

    int getChargeStatus();
    status_t setChargingPolicy(int value);
    int getChargingPolicy();
    // `value->valueInt64` starts at INT64 -2147483648; OK, NAME_NOT_FOUND or BAD_VALUE.
    status_t getProperty(int id, struct BatteryProperty* value);
    status_t getSerialNumber(std::optional<std::string>* out);
    void dumpState(int fd);

  private:
    struct healthd_config* mHealthdConfig = nullptr;
    std::vector<String8> mChargerNames;
    bool mBatteryDevicePresent = false;
    int mBatteryFixedCapacity = 0;
    int mBatteryFixedTemperature = 0;
    int mBatteryHealthStatus = -1;
    std::unique_ptr<HealthInfo> mHealthInfo;
};

}  // namespace android
