#pragma once

// The health interface service: IHealth version 3 over the battery monitor,
// and the callback of its own health loop. Keeps the registered clients with
// death links, answers property queries, pushes every new reading to every
// client and writes the dump.

#include <aidl/android/hardware/health/BnHealth.h>
#include <aidl/android/hardware/health/IHealthInfoCallback.h>
#include <android/binder_auto_utils.h>
#include <healthd/BatteryMonitor.h>
#include <healthd/healthd.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "health-impl/HalHealthLoopCallback.h"

namespace aidl::android::hardware::health {

class LinkedCallback;

class Health : public BnHealth, public HalHealthLoopCallback {
  public:
    // Takes over `config` and initialises the battery monitor on it.
    Health(std::string_view instance_name, std::unique_ptr<struct healthd_config>&& config);
    ~Health() override;

    ::ndk::ScopedAStatus getChargeCounterUah(int32_t* out) override;
    ::ndk::ScopedAStatus getCurrentNowMicroamps(int32_t* out) override;
    ::ndk::ScopedAStatus getCurrentAverageMicroamps(int32_t* out) override;
    ::ndk::ScopedAStatus getCapacity(int32_t* out) override;
    ::ndk::ScopedAStatus getEnergyCounterNwh(int64_t* out) override;
    ::ndk::ScopedAStatus getChargeStatus(BatteryStatus* out) override;
    ::ndk::ScopedAStatus getChargingPolicy(BatteryChargingPolicy* out) override;
    ::ndk::ScopedAStatus setChargingPolicy(BatteryChargingPolicy in_value) override;
    ::ndk::ScopedAStatus getBatteryHealthData(BatteryHealthData* out) override;
    ::ndk::ScopedAStatus getStorageInfo(std::vector<StorageInfo>* out) override;
    ::ndk::ScopedAStatus getDiskStats(std::vector<DiskStats>* out) override;
    ::ndk::ScopedAStatus getHealthInfo(HealthInfo* out) override;
    ::ndk::ScopedAStatus update() override;
    ::ndk::ScopedAStatus registerCallback(
        const std::shared_ptr<IHealthInfoCallback>& callback) override;
    ::ndk::ScopedAStatus unregisterCallback(
        const std::shared_ptr<IHealthInfoCallback>& callback) override;
    binder_status_t dump(int fd, const char** args, uint32_t num_args) override;

    // The health loop's callback.
    void OnInit(HalHealthLoop* hal_health_loop, struct healthd_config* config) override;
    void OnHealthInfoChanged(const HealthInfo& health_info) override;

    // For the charger: whether the configuration's predicate wants the
    // screen on; empty without a predicate or a reading.
    virtual std::optional<bool> ShouldKeepScreenOn();
    // Serves what waits on the polled binder descriptor.
    void BinderEvent(uint32_t epevents);

    // For tests: how many clients the map holds.
    size_t CallbackCountForTesting();

  protected:
    // The device's last word on a reading; the default leaves it as it is.
    virtual void UpdateHealthInfo(HealthInfo* health_info);

  private:
    friend class LinkedCallback;

    const std::string instance_name_;
    ::android::BatteryMonitor battery_monitor_;
    std::unique_ptr<struct healthd_config> healthd_config_;
    ::ndk::ScopedAIBinder_DeathRecipient death_recipient_;
    int binder_fd_ = -1;
    std::mutex callbacks_lock_;
    // Keys are the link records, freed only by the runtime's unlinked handler.
    std::map<LinkedCallback*, std::shared_ptr<IHealthInfoCallback>> callbacks_;
};

}  // namespace aidl::android::hardware::health
