#include "health-impl/Health.h"

#include <android-base/file.h>
#include <android-base/logging.h>
#include <android/binder_manager.h>
#include <android/binder_process.h>
#include <batteryservice/BatteryService.h>
#include <unistd.h>
#include <utils/Errors.h>

#include <utility>

#include "health-impl/BatteryProperties.h"
#include "health-impl/HalHealthLoop.h"
#include "health-impl/LinkedCallback.h"

namespace aidl::android::hardware::health {

namespace {

using ::android::BatteryMonitor;
using ::android::status_t;
using ::android::statusToString;
using ::ndk::ScopedAStatus;

// A monitor status as the interface answers it.
ScopedAStatus TranslateStatus(status_t err) {
    switch (err) {
        case ::android::OK:
            return ScopedAStatus::ok();
        case ::android::NAME_NOT_FOUND:
            return ScopedAStatus::fromExceptionCode(EX_UNSUPPORTED_OPERATION);
        default:
            return ScopedAStatus::fromServiceSpecificErrorWithMessage(IHealth::STATUS_UNKNOWN,
                                                                      statusToString(err).c_str());
    }
}

// One property into `out`, which keeps `default_value` when the monitor has
// no answer.
template <typename T>
ScopedAStatus GetProperty(BatteryMonitor* monitor, int id, T default_value, T* out) {
    *out = default_value;
    struct ::android::BatteryProperty prop = {};
    const status_t err = monitor->getProperty(id, &prop);
    if (err == ::android::OK) {
        *out = static_cast<T>(prop.valueInt64);
    } else {
        LOG(DEBUG) << "getProperty(" << id << ")"
                   << " fails: (" << err << ") " << statusToString(err);
    }
    return TranslateStatus(err);
}

// Whether a failed list query may be cleared and the reading go on.
bool IsClearable(const ScopedAStatus& status) {
    return status.getServiceSpecificError() != 0 ||
           status.getExceptionCode() == EX_UNSUPPORTED_OPERATION;
}

// A list query's failure: the error to answer, or none when the list is
// cleared and the reading goes on.
template <typename T>
std::optional<ScopedAStatus> ListFailure(const char* query, const ScopedAStatus& res,
                                         std::vector<T>* list) {
    if (res.isOk()) return std::nullopt;
    if (!IsClearable(res)) {
        return ScopedAStatus::fromServiceSpecificErrorWithMessage(
            IHealth::STATUS_UNKNOWN,
            (std::string(query) + " fails: " + res.getDescription()).c_str());
    }
    LOG(DEBUG) << "getHealthInfo: " << query
               << " fails with service-specific error, clearing: " << res.getDescription();
    list->clear();
    return std::nullopt;
}

}  // namespace

Health::Health(std::string_view instance_name, std::unique_ptr<struct healthd_config>&& config)
    : instance_name_(instance_name), healthd_config_(std::move(config)) {
    death_recipient_ = ::ndk::ScopedAIBinder_DeathRecipient(
        AIBinder_DeathRecipient_new(&LinkedCallback::OnCallbackDied));
    AIBinder_DeathRecipient_setOnUnlinked(death_recipient_.get(),
                                          &LinkedCallback::OnCallbackUnlinked);
    battery_monitor_.init(healthd_config_.get());
}

Health::~Health() = default;

ScopedAStatus Health::getChargeCounterUah(int32_t* out) {
    return GetProperty<int32_t>(&battery_monitor_, ::android::BATTERY_PROP_CHARGE_COUNTER, 0, out);
}

ScopedAStatus Health::getCurrentNowMicroamps(int32_t* out) {
    return GetProperty<int32_t>(&battery_monitor_, ::android::BATTERY_PROP_CURRENT_NOW, 0, out);
}

ScopedAStatus Health::getCurrentAverageMicroamps(int32_t* out) {
    return GetProperty<int32_t>(&battery_monitor_, ::android::BATTERY_PROP_CURRENT_AVG, 0, out);
}

ScopedAStatus Health::getCapacity(int32_t* out) {
    return GetProperty<int32_t>(&battery_monitor_, ::android::BATTERY_PROP_CAPACITY, 0, out);
}

ScopedAStatus Health::getEnergyCounterNwh(int64_t* out) {
    return GetProperty<int64_t>(&battery_monitor_, ::android::BATTERY_PROP_ENERGY_COUNTER, 0, out);
}

ScopedAStatus Health::getChargeStatus(BatteryStatus* out) {
    return GetProperty(&battery_monitor_, ::android::BATTERY_PROP_BATTERY_STATUS,
                       BatteryStatus::UNKNOWN, out);
}

ScopedAStatus Health::getChargingPolicy(BatteryChargingPolicy* out) {
    return GetProperty(&battery_monitor_, ::android::BATTERY_PROP_CHARGING_POLICY,
                       BatteryChargingPolicy::DEFAULT, out);
}

ScopedAStatus Health::setChargingPolicy(BatteryChargingPolicy in_value) {
    const status_t err = battery_monitor_.setChargingPolicy(static_cast<int>(in_value));
    switch (err) {
        case ::android::OK:
            return ScopedAStatus::ok();
        case ::android::NAME_NOT_FOUND:
            return ScopedAStatus::fromExceptionCode(EX_UNSUPPORTED_OPERATION);
        case ::android::BAD_VALUE:
            return ScopedAStatus::fromStatus(STATUS_INVALID_OPERATION);
        default:
            return ScopedAStatus::fromServiceSpecificErrorWithMessage(IHealth::STATUS_UNKNOWN,
                                                                      statusToString(err).c_str());
    }
}

ScopedAStatus Health::getBatteryHealthData(BatteryHealthData* out) {
    if (auto res =
            GetProperty<int64_t>(&battery_monitor_, ::android::BATTERY_PROP_MANUFACTURING_DATE, 0,
                                 &out->batteryManufacturingDateSeconds);
        !res.isOk()) {
        LOG(WARNING) << "Cannot get Manufacturing_date: " << res.getDescription();
    }
    if (auto res = GetProperty<int64_t>(&battery_monitor_, ::android::BATTERY_PROP_FIRST_USAGE_DATE,
                                        0, &out->batteryFirstUsageSeconds);
        !res.isOk()) {
        LOG(WARNING) << "Cannot get First_usage_date: " << res.getDescription();
    }
    if (auto res = GetProperty<int64_t>(&battery_monitor_, ::android::BATTERY_PROP_STATE_OF_HEALTH,
                                        0, &out->batteryStateOfHealth);
        !res.isOk()) {
        LOG(WARNING) << "Cannot get Battery_state_of_health: " << res.getDescription();
    }
    if (const status_t err = battery_monitor_.getSerialNumber(&out->batterySerialNumber);
        err != ::android::OK) {
        LOG(WARNING) << "Cannot get Battery_serial_number: "
                     << TranslateStatus(err).getDescription();
    }
    if (auto res = GetProperty<int32_t>(&battery_monitor_, ::android::BATTERY_PROP_PART_STATUS, 0,
                                        &out->batteryPartStatus);
        !res.isOk()) {
        LOG(WARNING) << "Cannot get Battery_part_status: " << res.getDescription();
    }
    return ScopedAStatus::ok();
}

ScopedAStatus Health::getStorageInfo(std::vector<StorageInfo>*) {
    return ScopedAStatus::fromExceptionCode(EX_UNSUPPORTED_OPERATION);
}

ScopedAStatus Health::getDiskStats(std::vector<DiskStats>*) {
    return ScopedAStatus::fromExceptionCode(EX_UNSUPPORTED_OPERATION);
}

ScopedAStatus Health::getHealthInfo(HealthInfo* out) {
    battery_monitor_.updateValues();
    *out = battery_monitor_.getHealthInfo();

    if (auto error =
            ListFailure("getStorageInfo", getStorageInfo(&out->storageInfos), &out->storageInfos)) {
        return std::move(*error);
    }
    if (auto error = ListFailure("getDiskStats", getDiskStats(&out->diskStats), &out->diskStats)) {
        return std::move(*error);
    }

    UpdateHealthInfo(out);
    return ScopedAStatus::ok();
}

void Health::UpdateHealthInfo(HealthInfo*) {}

ScopedAStatus Health::update() {
    HealthInfo health_info;
    if (auto res = getHealthInfo(&health_info); !res.isOk()) {
        LOG(DEBUG) << "Cannot call getHealthInfo for update(): " << res.getDescription();
        if (IsClearable(res)) return res;
        return ScopedAStatus::fromServiceSpecificErrorWithMessage(IHealth::STATUS_UNKNOWN,
                                                                  res.getDescription().c_str());
    }
    battery_monitor_.logValues();
    OnHealthInfoChanged(health_info);
    return ScopedAStatus::ok();
}

void Health::OnHealthInfoChanged(const HealthInfo& health_info) {
    // healthInfoChanged is oneway: holding the lock, this thread serves
    // nothing else, so no call or death notice can come back in.
    std::lock_guard<std::mutex> lock(callbacks_lock_);
    for (const auto& [linked, callback] : callbacks_) {
        if (auto res = callback->healthInfoChanged(health_info); !res.isOk()) {
            LOG(DEBUG) << "Cannot call healthInfoChanged:" << res.getDescription()
                       << ". Do nothing here if callback is dead as it will be cleaned up later.";
        }
    }
}

ScopedAStatus Health::registerCallback(const std::shared_ptr<IHealthInfoCallback>& callback) {
    if (callback == nullptr) return ScopedAStatus::fromExceptionCode(EX_NULL_POINTER);

    {
        std::lock_guard<std::mutex> lock(callbacks_lock_);
        auto linked = std::make_unique<LinkedCallback>();
        // Filled before the link stands, so a death noticed on another thread
        // finds its client.
        linked->Bind(ref<Health>(), callback);
        const binder_status_t link =
            AIBinder_linkToDeath(callback->asBinder().get(), death_recipient_.get(), linked.get());
        if (link != STATUS_OK) {
            // Never linked, so the runtime will not free it: it goes here.
            LOG(WARNING) << "Make"
                         << "Cannot link to death: " << link;
            return ScopedAStatus::fromStatus(link);
        }
        callbacks_.emplace(linked.release(), callback);
    }

    // A new client gets the current reading at once.
    HealthInfo health_info;
    if (auto res = getHealthInfo(&health_info); !res.isOk()) {
        LOG(WARNING) << "Cannot call getHealthInfo: " << res.getDescription();
        return ScopedAStatus::ok();
    }
    if (auto res = callback->healthInfoChanged(health_info); !res.isOk()) {
        LOG(DEBUG) << "Cannot call healthInfoChanged:" << res.getDescription()
                   << ". Do nothing here if callback is dead as it will be cleaned up later.";
    }
    return ScopedAStatus::ok();
}

ScopedAStatus Health::unregisterCallback(const std::shared_ptr<IHealthInfoCallback>& callback) {
    if (callback == nullptr) return ScopedAStatus::fromExceptionCode(EX_NULL_POINTER);

    std::lock_guard<std::mutex> lock(callbacks_lock_);
    const ::ndk::SpAIBinder binder = callback->asBinder();
    bool removed = false;
    for (auto it = callbacks_.begin(); it != callbacks_.end();) {
        if (it->second->asBinder() != binder) {
            ++it;
            continue;
        }
        // A successful unlink frees the record; only the entry's iterator is
        // used after it. A dead client's links are gone already (-32).
        const binder_status_t unlink =
            AIBinder_unlinkToDeath(binder.get(), death_recipient_.get(), it->first);
        if (unlink != STATUS_OK && unlink != STATUS_DEAD_OBJECT) {
            LOG(WARNING) << "unregisterCallback"
                         << "Cannot unlink to death: " << statusToString(unlink);
        }
        it = callbacks_.erase(it);
        removed = true;
    }
    return removed ? ScopedAStatus::ok() : ScopedAStatus::fromExceptionCode(EX_ILLEGAL_ARGUMENT);
}

size_t Health::CallbackCountForTesting() {
    std::lock_guard<std::mutex> lock(callbacks_lock_);
    return callbacks_.size();
}

binder_status_t Health::dump(int fd, const char**, uint32_t) {
    battery_monitor_.dumpState(fd);
    ::android::base::WriteStringToFd("\ngetHealthInfo -> ", fd);
    HealthInfo health_info;
    if (auto res = getHealthInfo(&health_info); res.isOk()) {
        ::android::base::WriteStringToFd(health_info.toString(), fd);
    } else {
        ::android::base::WriteStringToFd(res.getDescription(), fd);
    }
    ::android::base::WriteStringToFd("\n", fd);
    // A pipe or socket cannot be synced; what was written stands.
    (void)fsync(fd);
    return STATUS_OK;
}

std::optional<bool> Health::ShouldKeepScreenOn() {
    if (healthd_config_->keepScreenOnPredicate == nullptr) return std::nullopt;
    HealthInfo health_info;
    if (!getHealthInfo(&health_info).isOk()) return std::nullopt;
    ::android::BatteryProperties props = {};
    ToBatteryProperties(health_info, &props);
    return healthd_config_->keepScreenOnPredicate(&props);
}

void Health::OnInit(HalHealthLoop* hal_health_loop, struct healthd_config* config) {
    LOG(INFO) << instance_name_ << " instance initializing with healthd_config...";
    // This is how the device's periods reach the loop.
    *config = *healthd_config_;

    if (ABinderProcess_setupPolling(&binder_fd_) == STATUS_OK && binder_fd_ >= 0) {
        const int r = hal_health_loop->RegisterEvent(
            binder_fd_,
            [this](::android::hardware::health::HealthLoop*, uint32_t epevents) {
                BinderEvent(epevents);
            },
            ::android::hardware::health::HealthLoop::EVENT_NO_WAKEUP_FD);
        if (r != 0) {
            PLOG(ERROR) << instance_name_ << " instance: Register for binder events failed";
        }
    }

    const std::string instance = std::string(IHealth::descriptor) + "/" + instance_name_;
    CHECK_EQ(STATUS_OK, AServiceManager_addService(this->asBinder().get(), instance.c_str()))
        << instance_name_ << ": Failed to register HAL";

    LOG(INFO) << instance_name_ << ": Hal init done";
}

void Health::BinderEvent(uint32_t) {
    if (binder_fd_ >= 0) ABinderProcess_handlePolledCommands();
}

}  // namespace aidl::android::hardware::health
