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
    if (iface == nullptr || iface->isRemote()) return iface;
    sp<::android::hidl::base::V1_0::IBase> wrapped = wrapPassthroughInternal(iface);
    if (wrapped == nullptr) return nullptr;
    Return<sp<IType>> cast = IType::castFrom(wrapped);
    return cast.isOk() ? static_cast<sp<IType>>(cast) : nullptr;
}

// An interface argument as a passthrough wrapper hands it on: `iface` wrapped
// (a remote one and null unchanged). When a local one cannot be wrapped, the
// call fails with EX_TRANSACTION_FAILED "Cannot wrap passthrough interface.".
template <typename IType>
Status wrapPassthroughArgument(const sp<IType>& iface, sp<IType>* wrapped) {
    *wrapped = wrapPassthrough(iface);
    if (iface != nullptr && *wrapped == nullptr) {
        return Status::fromExceptionCode(Status::EX_TRANSACTION_FAILED,
                                         "Cannot wrap passthrough interface.");
    }
    return Status::ok();
}

}  // namespace details
}  // namespace hardware
}  // namespace android
