#pragma once

// android.hidl.base@1.0::IBase, the root of every HIDL interface. It is part of
// the runtime, not generated: every generated class derives from it and its
// proxy and stub. Implementations inherit the defaults below; the virtual order
// is the platform's.

#include <hidl/HidlSupport.h>
#include <hidl/Status.h>
#include <utils/RefBase.h>

#include <functional>
#include <string>

#include "android/hidl/base/1.0/types.h"

namespace android {
namespace hidl {
namespace base {
namespace V1_0 {

struct IBase : virtual public ::android::RefBase {
    static const char* descriptor;

    virtual bool isRemote() const { return false; }

    using interfaceChain_cb =
        std::function<void(const ::android::hardware::hidl_vec<::android::hardware::hidl_string>&)>;
    virtual ::android::hardware::Return<void> interfaceChain(interfaceChain_cb _hidl_cb);

    virtual ::android::hardware::Return<void> debug(
        const ::android::hardware::hidl_handle& fd,
        const ::android::hardware::hidl_vec<::android::hardware::hidl_string>& options);

    using interfaceDescriptor_cb = std::function<void(const ::android::hardware::hidl_string&)>;
    virtual ::android::hardware::Return<void> interfaceDescriptor(interfaceDescriptor_cb _hidl_cb);

    using getHashChain_cb = std::function<void(
        const ::android::hardware::hidl_vec<::android::hardware::hidl_array<uint8_t, 32>>&)>;
    virtual ::android::hardware::Return<void> getHashChain(getHashChain_cb _hidl_cb);

    virtual ::android::hardware::Return<void> setHALInstrumentation();

    virtual ::android::hardware::Return<bool> linkToDeath(
        const ::android::sp<::android::hardware::hidl_death_recipient>& recipient, uint64_t cookie);

    virtual ::android::hardware::Return<void> ping();

    using getDebugInfo_cb = std::function<void(const DebugInfo&)>;
    virtual ::android::hardware::Return<void> getDebugInfo(getDebugInfo_cb _hidl_cb);

    virtual ::android::hardware::Return<void> notifySyspropsChanged();

    virtual ::android::hardware::Return<bool> unlinkToDeath(
        const ::android::sp<::android::hardware::hidl_death_recipient>& recipient);

    ~IBase() override = default;

    static ::android::hardware::Return<::android::sp<IBase>> castFrom(
        const ::android::sp<IBase>& parent, bool emitError = false);

    static ::android::sp<IBase> tryGetService(const std::string& serviceName = "default",
                                              bool getStub = false);
    static ::android::sp<IBase> getService(const std::string& serviceName = "default",
                                           bool getStub = false);
    ::android::status_t registerAsService(const std::string& serviceName = "default");
};

// The chains of IBase itself, for implementations that extend it.
extern const uint8_t kIBaseHash[32];

}  // namespace V1_0
}  // namespace base
}  // namespace hidl
}  // namespace android
