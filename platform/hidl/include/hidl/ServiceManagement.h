#pragma once

// Lookup and registration of HIDL services. Generated code calls:
//   getService / tryGetService:  details::getServiceInternal<BpHwFoo>(name, retry, getStub)
//                                (or getRawServiceInternal and its own cast)
//   registerAsService:           details::registerAsServiceInternal(this, name)
//   registerForNotifications:    defaultServiceManager()->registerForNotifications(...)

#include <hidl/HidlBinderSupport.h>
#include <hidl/HidlTransportSupport.h>

#include <chrono>
#include <string>

#include "android/hidl/base/1.0/IBase.h"
#include "android/hidl/manager/1.0/IServiceManager.h"

namespace android {
namespace hardware {

// This process's client of the service manager (never null).
sp<::android::hidl::manager::V1_0::IServiceManager> defaultServiceManager();

namespace details {

// Bound of the wait of getService() for a service that is not registered yet.
inline constexpr std::chrono::milliseconds kGetServiceWait{5000};

// The service registered as "<descriptor>/<instance>": a proxy (BpHwBase) for
// a remote one, the implementation itself when it lives in this process, or
// null. `retry` waits up to kGetServiceWait. Passthrough (getStub) lookup is
// not offered on this host and gives null.
sp<::android::hidl::base::V1_0::IBase> getRawServiceInternal(const std::string& descriptor,
                                                             const std::string& instance,
                                                             bool retry, bool getStub);

// Registers `service` under `name` for every descriptor of its chain; OK,
// or the failing status.
status_t registerAsServiceInternal(const sp<::android::hidl::base::V1_0::IBase>& service,
                                   const std::string& name);

template <typename BpType, typename IType = typename BpType::Pure>
sp<IType> getServiceInternal(const std::string& instance, bool retry, bool getStub) {
    sp<::android::hidl::base::V1_0::IBase> base =
        getRawServiceInternal(IType::descriptor, instance, retry, getStub);
    if (base == nullptr) return nullptr;
    if (base->isRemote()) return sp<IType>(new BpType(getOrCreateCachedBinder(base.get())));
    return IType::castFrom(base);
}

}  // namespace details
}  // namespace hardware
}  // namespace android
