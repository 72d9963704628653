#pragma once

// In-process wrapping: an implementation handed to a caller of the same
// process is wrapped in its interface's passthrough wrapper (the Bs factory
// registered under its descriptor).

#include <hidl/Status.h>

#include "android/hidl/base/1.0/IBase.h"

namespace android {
namespace hardware {
namespace details {

// The wrapper of a local `iface`; a remote one comes back as it is; null
// when no wrapper is registered for its descriptor.
sp<::android::hidl::base::V1_0::IBase> wrapPassthroughInternal(
    const sp<::android::hidl::base::V1_0::IBase>& iface);

template <typename IType>
sp<IType> wrapPassthrough(const sp<IType>& iface) {
    sp<::android::hidl::base::V1_0::IBase> wrapped = wrapPassthroughInternal(iface);
    if (wrapped == nullptr) return nullptr;
    return IType::castFrom(wrapped);
}

}  // namespace details
}  // namespace hardware
}  // namespace android
