#pragma once

#include <hidl/Status.h>

#include <string>

#include "android/hidl/base/1.0/IBase.h"

namespace android {
namespace hardware {
namespace details {

// Whether the interface chain of `interface` holds `castTo`; a failed chain
// query gives its failed status.
Return<bool> canCastInterface(::android::hidl::base::V1_0::IBase* interface, const char* castTo,
                              bool emitError = false);

// The descriptor `interface` reports; empty when the call fails.
std::string getDescriptor(::android::hidl::base::V1_0::IBase* interface);

}  // namespace details
}  // namespace hardware
}  // namespace android
