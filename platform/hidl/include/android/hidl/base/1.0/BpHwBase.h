#pragma once

// Proxy of IBase, and the IBase marshallers that every generated proxy
// forwards its IBase operations to (reserved transaction codes, IBase token).

#include <hidl/HidlInternal.h>
#include <hwbinder/IInterface.h>

#include <mutex>
#include <vector>

#include "android/hidl/base/1.0/IBase.h"

namespace android {
namespace hardware {
struct hidl_binder_death_recipient;
}

namespace hidl {
namespace base {
namespace V1_0 {

struct BpHwBase : public ::android::hardware::BpInterface<IBase>,
                  public ::android::hardware::details::HidlInstrumentor {
    explicit BpHwBase(const ::android::sp<::android::hardware::IBinder>& _hidl_impl);

    bool isRemote() const override { return true; }

    using Instrumentor = ::android::hardware::details::HidlInstrumentor;
    using Iface = ::android::hardware::IInterface;

    static ::android::hardware::Return<void> _hidl_interfaceChain(
        Iface* _hidl_this, Instrumentor* _hidl_this_instrumentor, interfaceChain_cb _hidl_cb);
    static ::android::hardware::Return<void> _hidl_debug(
        Iface* _hidl_this, Instrumentor* _hidl_this_instrumentor,
        const ::android::hardware::hidl_handle& fd,
        const ::android::hardware::hidl_vec<::android::hardware::hidl_string>& options);
    static ::android::hardware::Return<void> _hidl_interfaceDescriptor(
        Iface* _hidl_this, Instrumentor* _hidl_this_instrumentor, interfaceDescriptor_cb _hidl_cb);
    static ::android::hardware::Return<void> _hidl_getHashChain(
        Iface* _hidl_this, Instrumentor* _hidl_this_instrumentor, getHashChain_cb _hidl_cb);
    static ::android::hardware::Return<void> _hidl_setHALInstrumentation(
        Iface* _hidl_this, Instrumentor* _hidl_this_instrumentor);
    static ::android::hardware::Return<void> _hidl_ping(Iface* _hidl_this,
                                                        Instrumentor* _hidl_this_instrumentor);
    static ::android::hardware::Return<void> _hidl_getDebugInfo(
        Iface* _hidl_this, Instrumentor* _hidl_this_instrumentor, getDebugInfo_cb _hidl_cb);
    static ::android::hardware::Return<void> _hidl_notifySyspropsChanged(
        Iface* _hidl_this, Instrumentor* _hidl_this_instrumentor);

    ::android::hardware::Return<void> interfaceChain(interfaceChain_cb _hidl_cb) override;
    ::android::hardware::Return<void> debug(
        const ::android::hardware::hidl_handle& fd,
        const ::android::hardware::hidl_vec<::android::hardware::hidl_string>& options) override;
    ::android::hardware::Return<void> interfaceDescriptor(interfaceDescriptor_cb _hidl_cb) override;
    ::android::hardware::Return<void> getHashChain(getHashChain_cb _hidl_cb) override;
    ::android::hardware::Return<void> setHALInstrumentation() override;
    ::android::hardware::Return<bool> linkToDeath(
        const ::android::sp<::android::hardware::hidl_death_recipient>& recipient,
        uint64_t cookie) override;
    ::android::hardware::Return<void> ping() override;
    ::android::hardware::Return<void> getDebugInfo(getDebugInfo_cb _hidl_cb) override;
    ::android::hardware::Return<void> notifySyspropsChanged() override;
    ::android::hardware::Return<bool> unlinkToDeath(
        const ::android::sp<::android::hardware::hidl_death_recipient>& recipient) override;

  protected:
    void onLastStrongRef(const void* id) override;

  private:
    std::mutex _hidl_mMutex;
    std::vector<::android::sp<::android::hardware::hidl_binder_death_recipient>>
        _hidl_mDeathRecipients;
};

}  // namespace V1_0
}  // namespace base
}  // namespace hidl
}  // namespace android
