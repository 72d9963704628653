#pragma once

// android.hidl.manager@1.0::IServiceNotification. Told of registrations that
// a client asked the service manager about; called in the client's process
// only, so it has no proxy or stub.

#include <hidl/HidlSupport.h>
#include <hidl/Status.h>

#include "android/hidl/base/1.0/IBase.h"

namespace android {
namespace hidl {
namespace manager {
namespace V1_0 {

struct IServiceNotification : public ::android::hidl::base::V1_0::IBase {
    static const char* descriptor;

    // `preexisting`: the registration was live when the client asked.
    virtual ::android::hardware::Return<void> onRegistration(
        const ::android::hardware::hidl_string& fqName,
        const ::android::hardware::hidl_string& name, bool preexisting) = 0;

    ::android::hardware::Return<void> interfaceChain(interfaceChain_cb _hidl_cb) override;
    ::android::hardware::Return<void> interfaceDescriptor(interfaceDescriptor_cb _hidl_cb) override;
};

}  // namespace V1_0
}  // namespace manager
}  // namespace hidl
}  // namespace android
