/*
 * Forwards thread pool control to the process-wide ProcessState and keeps per-service settings.
 * The settings live in two maps keyed by the service object's address, so a value set through one
 * object is found only through that same object. The maps are created on first use and not
 * deleted, so they stay usable during static destruction.
 */
#include <hidl/ConcurrentMap.h>
#include <hwbinder/ProcessState.h>
#include <unistd.h>

#include "hidl/HidlTransportSupport.h"

namespace android {
namespace hardware {

using ::android::hidl::base::V1_0::IBase;

namespace {
ConcurrentMap<const IBase*, details::SchedPrio>& schedulerPolicies() {
    static auto* map = new ConcurrentMap<const IBase*, details::SchedPrio>();
    return *map;
}
ConcurrentMap<const IBase*, bool>& requestingSids() {
    static auto* map = new ConcurrentMap<const IBase*, bool>();
    return *map;
}
}  // namespace

void configureRpcThreadpool(size_t maxThreads, bool callerWillJoin) {
    ProcessState::self()->setThreadPoolConfiguration(maxThreads, callerWillJoin);
}

void joinRpcThreadpool() { ProcessState::self()->joinThreadPool(); }

void shutdownRpcThreadpool() { ProcessState::self()->shutdown(); }

// Different objects are equal when they resolve to the same cached binder. Null equals only null,
// which is settled before any binder is looked up.
bool interfacesEqual(const sp<IBase>& left, const sp<IBase>& right) {
    if (left == nullptr || right == nullptr || left == right) return left == right;
    return getOrCreateCachedBinder(left.get()) == getOrCreateCachedBinder(right.get());
}

bool setMinSchedulerPolicy(const sp<IBase>& service, int policy, int priority) {
    if (service == nullptr) return false;
    schedulerPolicies().set(service.get(), details::SchedPrio{policy, priority});
    return true;
}

void setRequestingSid(const sp<IBase>& service, bool requesting) {
    if (service != nullptr) requestingSids().set(service.get(), requesting);
}

// The setter refuses null, so a null service gets the default {0, 0}, like one never configured.
details::SchedPrio getMinSchedulerPolicy(const sp<IBase>& service) {
    return schedulerPolicies().get(service.get(), details::SchedPrio{0, 0});
}

bool getRequestingSid(const sp<IBase>& service) {
    return requestingSids().get(service.get(), false);
}

namespace details {

int32_t getPidIfSharable() { return getpid(); }

bool debuggable() { return false; }

}  // namespace details
}  // namespace hardware
}  // namespace android
