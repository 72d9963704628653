#pragma once

// Thread pool, casts and identity of interfaces, and the per-object settings
// that stubs copy from their implementation.
//
//   main():   configureRpcThreadpool(1, true /* callerWillJoin */);
//             ... registerAsService() ...
//             joinRpcThreadpool();   // returns after shutdownRpcThreadpool()

#include <hidl/HidlBinderSupport.h>
#include <hidl/Status.h>

#include <cstddef>

#include "android/hidl/base/1.0/IBase.h"

namespace android {
namespace hardware {

void configureRpcThreadpool(size_t maxThreads, bool callerWillJoin);
void joinRpcThreadpool();
// Host addition: makes joinRpcThreadpool() return (any thread, signal-safe).
void shutdownRpcThreadpool();

// Same object: the same pointer, or (across processes) the same binder.
bool interfacesEqual(const sp<::android::hidl::base::V1_0::IBase>& left,
                     const sp<::android::hidl::base::V1_0::IBase>& right);

bool setMinSchedulerPolicy(const sp<::android::hidl::base::V1_0::IBase>& service, int policy,
                           int priority);
void setRequestingSid(const sp<::android::hidl::base::V1_0::IBase>& service, bool requesting);

namespace details {
struct SchedPrio {
    int sched_policy;
    int prio;
};
}  // namespace details

// What a stub copies from its implementation when it is made.
details::SchedPrio getMinSchedulerPolicy(const sp<::android::hidl::base::V1_0::IBase>& service);
bool getRequestingSid(const sp<::android::hidl::base::V1_0::IBase>& service);

namespace details {
inline SchedPrio getMinSchedulerPolicy(const sp<::android::hidl::base::V1_0::IBase>& service) {
    return ::android::hardware::getMinSchedulerPolicy(service);
}
inline bool getRequestingSid(const sp<::android::hidl::base::V1_0::IBase>& service) {
    return ::android::hardware::getRequestingSid(service);
}

// Process id for getDebugInfo (this host shares it), and whether the build is
// debuggable (never on the host, so object addresses are not reported).
int32_t getPidIfSharable();
bool debuggable();

// castFrom() of generated interfaces. Null when `parent` is null or its chain
// lacks `childIndicator`; a chain query that fails in transport comes back as
// that failure, whatever `emitError` says.
template <typename IChild, typename IParent, typename BpChild>
Return<sp<IChild>> castInterface(sp<IParent> parent, const char* childIndicator, bool emitError) {
    if (parent.get() == nullptr) return sp<IChild>(nullptr);
    Return<bool> canCast = canCastInterface(parent.get(), childIndicator, emitError);
    if (!canCast.isOk()) return canCast.status();
    if (!canCast) return sp<IChild>(nullptr);
    if (parent->isRemote()) return sp<IChild>(new BpChild(getOrCreateCachedBinder(parent.get())));
    return sp<IChild>(static_cast<IChild*>(parent.get()));
}

}  // namespace details
}  // namespace hardware
}  // namespace android
