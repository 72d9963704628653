#include <hwbinder/ProcessState.h>

#include "android/hidl/base/1.0/BpHwBase.h"
#include "base_marshal.h"

namespace android {
namespace hidl {
namespace base {
namespace V1_0 {

using ::android::hardware::hidl_array;
using ::android::hardware::hidl_binder_death_recipient;
using ::android::hardware::hidl_death_recipient;
using ::android::hardware::hidl_handle;
using ::android::hardware::hidl_string;
using ::android::hardware::hidl_vec;
using ::android::hardware::IBinder;
using ::android::hardware::Parcel;
using ::android::hardware::Return;
using detail::callBase;

BpHwBase::BpHwBase(const sp<IBinder>& _hidl_impl)
    : BpInterface<IBase>(_hidl_impl), HidlInstrumentor("android.hidl.base@1.0", "IBase") {}

Return<void> BpHwBase::_hidl_interfaceChain(Iface* _hidl_this, Instrumentor*,
                                            interfaceChain_cb _hidl_cb) {
    return callBase(_hidl_this, IBinder::HIDL_INTERFACE_CHAIN_TRANSACTION, "interfaceChain", false,
                    nullptr, [&](const Parcel& reply) {
                        const hidl_vec<hidl_string>* chain = nullptr;
                        status_t err = detail::readStringVector(reply, &chain);
                        if (err == OK) _hidl_cb(*chain);
                        return err;
                    });
}

Return<void> BpHwBase::_hidl_debug(Iface* _hidl_this, Instrumentor*, const hidl_handle& fd,
                                   const hidl_vec<hidl_string>& options) {
    return callBase(
        _hidl_this, IBinder::HIDL_DEBUG_TRANSACTION, "debug", false,
        [&](Parcel& data) {
            status_t err = data.writeNativeHandleNoDup(fd.getNativeHandle());
            if (err == OK) err = detail::writeStringVector(options, &data);
            return err;
        },
        nullptr);
}

Return<void> BpHwBase::_hidl_interfaceDescriptor(Iface* _hidl_this, Instrumentor*,
                                                 interfaceDescriptor_cb _hidl_cb) {
    return callBase(_hidl_this, IBinder::HIDL_INTERFACE_DESCRIPTOR_TRANSACTION,
                    "interfaceDescriptor", false, nullptr, [&](const Parcel& reply) {
                        size_t handle = 0;
                        const void* raw = nullptr;
                        status_t err = reply.readBuffer(sizeof(hidl_string), &handle, &raw);
                        if (err != OK) return err;
                        const auto& descriptor = *static_cast<const hidl_string*>(raw);
                        err = ::android::hardware::readEmbeddedFromParcel(descriptor, reply, handle,
                                                                          0);
                        if (err == OK) _hidl_cb(descriptor);
                        return err;
                    });
}

Return<void> BpHwBase::_hidl_getHashChain(Iface* _hidl_this, Instrumentor*,
                                          getHashChain_cb _hidl_cb) {
    return callBase(_hidl_this, IBinder::HIDL_HASH_CHAIN_TRANSACTION, "getHashChain", false,
                    nullptr, [&](const Parcel& reply) {
                        using Chain = hidl_vec<hidl_array<uint8_t, 32>>;
                        size_t handle = 0;
                        const void* raw = nullptr;
                        status_t err = reply.readBuffer(sizeof(Chain), &handle, &raw);
                        if (err != OK) return err;
                        const auto& chain = *static_cast<const Chain*>(raw);
                        err = ::android::hardware::readEmbeddedFromParcel(chain, reply, handle, 0);
                        if (err == OK) _hidl_cb(chain);
                        return err;
                    });
}

Return<void> BpHwBase::_hidl_setHALInstrumentation(Iface* _hidl_this, Instrumentor*) {
    return callBase(_hidl_this, IBinder::HIDL_SET_HAL_INSTRUMENTATION_TRANSACTION,
                    "setHALInstrumentation", true, nullptr, nullptr);
}

Return<void> BpHwBase::_hidl_ping(Iface* _hidl_this, Instrumentor*) {
    return callBase(_hidl_this, IBinder::HIDL_PING_TRANSACTION, "ping", false, nullptr, nullptr);
}

Return<void> BpHwBase::_hidl_getDebugInfo(Iface* _hidl_this, Instrumentor*,
                                          getDebugInfo_cb _hidl_cb) {
    return callBase(_hidl_this, IBinder::HIDL_GET_REF_INFO_TRANSACTION, "getDebugInfo", false,
                    nullptr, [&](const Parcel& reply) {
                        size_t handle = 0;
                        const void* raw = nullptr;
                        status_t err = reply.readBuffer(sizeof(DebugInfo), &handle, &raw);
                        if (err == OK) _hidl_cb(*static_cast<const DebugInfo*>(raw));
                        return err;
                    });
}

Return<void> BpHwBase::_hidl_notifySyspropsChanged(Iface* _hidl_this, Instrumentor*) {
    return callBase(_hidl_this, IBinder::HIDL_SYSPROPS_CHANGED_TRANSACTION, "notifySyspropsChanged",
                    true, nullptr, nullptr);
}

Return<void> BpHwBase::interfaceChain(interfaceChain_cb _hidl_cb) {
    return _hidl_interfaceChain(this, this, _hidl_cb);
}
Return<void> BpHwBase::debug(const hidl_handle& fd, const hidl_vec<hidl_string>& options) {
    return _hidl_debug(this, this, fd, options);
}
Return<void> BpHwBase::interfaceDescriptor(interfaceDescriptor_cb _hidl_cb) {
    return _hidl_interfaceDescriptor(this, this, _hidl_cb);
}
Return<void> BpHwBase::getHashChain(getHashChain_cb _hidl_cb) {
    return _hidl_getHashChain(this, this, _hidl_cb);
}
Return<void> BpHwBase::setHALInstrumentation() { return _hidl_setHALInstrumentation(this, this); }
Return<void> BpHwBase::ping() { return _hidl_ping(this, this); }
Return<void> BpHwBase::getDebugInfo(getDebugInfo_cb _hidl_cb) {
    return _hidl_getDebugInfo(this, this, _hidl_cb);
}
Return<void> BpHwBase::notifySyspropsChanged() { return _hidl_notifySyspropsChanged(this, this); }

Return<bool> BpHwBase::linkToDeath(const sp<hidl_death_recipient>& recipient, uint64_t cookie) {
    ::android::hardware::ProcessState::self()->startThreadPool();
    sp<hidl_binder_death_recipient> sender =
        new hidl_binder_death_recipient(recipient, cookie, this);
    std::unique_lock<std::mutex> lock(_hidl_mMutex);
    _hidl_mDeathRecipients.push_back(sender);
    return remote()->linkToDeath(sender, nullptr, 0) == OK;
}

Return<bool> BpHwBase::unlinkToDeath(const sp<hidl_death_recipient>& recipient) {
    std::unique_lock<std::mutex> lock(_hidl_mMutex);
    for (auto it = _hidl_mDeathRecipients.rbegin(); it != _hidl_mDeathRecipients.rend(); ++it) {
        if ((*it)->getRecipient() == recipient) {
            status_t status = remote()->unlinkToDeath(*it);
            _hidl_mDeathRecipients.erase(std::next(it).base());
            return status == OK;
        }
    }
    return false;
}

void BpHwBase::onLastStrongRef(const void* id) {
    {
        std::unique_lock<std::mutex> lock(_hidl_mMutex);
        while (!_hidl_mDeathRecipients.empty()) _hidl_mDeathRecipients.pop_back();
    }
    BpHwRefBase::onLastStrongRef(id);
}

}  // namespace V1_0
}  // namespace base
}  // namespace hidl
}  // namespace android
