#pragma once

// android.hidl.manager@1.0::IServiceManager, process-local (it never crosses
// processes, so it has no proxy or stub). defaultServiceManager()
// gives this process's client of the service manager program; HIDL services
// are registered there as "<descriptor>/<instance>", once for every
// descriptor of the service's interface chain.

#include <hidl/HidlSupport.h>
#include <hidl/Status.h>

#include <functional>

#include "android/hidl/base/1.0/IBase.h"
#include "android/hidl/manager/1.0/IServiceNotification.h"

namespace android {
namespace hidl {
namespace manager {
namespace V1_0 {

struct IServiceManager : public ::android::hidl::base::V1_0::IBase {
    static const char* descriptor;

    enum class Transport : uint8_t {
        EMPTY = 0,
        HWBINDER = 1,
        PASSTHROUGH = 2,
    };

    // The service, or null; does not wait.
    virtual ::android::hardware::Return<::android::sp<::android::hidl::base::V1_0::IBase>> get(
        const ::android::hardware::hidl_string& fqName,
        const ::android::hardware::hidl_string& name) = 0;
    // Registers `service` under `name` for every descriptor of its chain.
    virtual ::android::hardware::Return<bool> add(
        const ::android::hardware::hidl_string& name,
        const ::android::sp<::android::hidl::base::V1_0::IBase>& service) = 0;
    virtual ::android::hardware::Return<Transport> getTransport(
        const ::android::hardware::hidl_string& fqName,
        const ::android::hardware::hidl_string& name) = 0;
    using list_cb = std::function<void(
        const ::android::hardware::hidl_vec<::android::hardware::hidl_string>& fqInstanceNames)>;
    virtual ::android::hardware::Return<void> list(list_cb _hidl_cb) = 0;
    using listByInterface_cb = std::function<void(
        const ::android::hardware::hidl_vec<::android::hardware::hidl_string>& instanceNames)>;
    virtual ::android::hardware::Return<void> listByInterface(
        const ::android::hardware::hidl_string& fqName, listByInterface_cb _hidl_cb) = 0;
    // Reports registrations of fqName under `name` (current one first).
    virtual ::android::hardware::Return<bool> registerForNotifications(
        const ::android::hardware::hidl_string& fqName,
        const ::android::hardware::hidl_string& name,
        const ::android::sp<IServiceNotification>& callback) = 0;
    virtual ::android::hardware::Return<void> registerPassthroughClient(
        const ::android::hardware::hidl_string& fqName,
        const ::android::hardware::hidl_string& name) = 0;

    ::android::hardware::Return<void> interfaceChain(interfaceChain_cb _hidl_cb) override;
    ::android::hardware::Return<void> interfaceDescriptor(interfaceDescriptor_cb _hidl_cb) override;
};

}  // namespace V1_0
}  // namespace manager
}  // namespace hidl
}  // namespace android
