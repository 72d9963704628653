#define ATRACE_TAG ATRACE_TAG_HAL
#define LOG_TAG "android.hidl.base@1.0::Base"

#include <cutils/trace.h>
#include <hidl/HidlTransportSupport.h>
#include <hidl/Static.h>
#include <log/log.h>

#include <string>

#include "android/hidl/base/1.0/BnHwBase.h"
#include "base_marshal.h"

namespace android {
namespace hidl {
namespace base {
namespace V1_0 {

using ::android::hardware::hidl_array;
using ::android::hardware::hidl_handle;
using ::android::hardware::hidl_string;
using ::android::hardware::hidl_vec;
using ::android::hardware::IBinder;
using ::android::hardware::Parcel;
using ::android::hardware::Return;
using ::android::hardware::Status;
using ::android::hardware::writeToParcel;

namespace {

// Opens the server trace section of one IBase operation for its lifetime.
class ServerTrace {
  public:
    explicit ServerTrace(const char* method)
        : mTracing((atrace_get_enabled_tags() & ATRACE_TAG_HAL) != 0) {
        if (mTracing)
            atrace_begin(ATRACE_TAG_HAL,
                         (std::string("HIDL::IBase::") + method + "::server").c_str());
    }
    ~ServerTrace() {
        if (mTracing) atrace_end(ATRACE_TAG_HAL);
    }

  private:
    const bool mTracing;
};

// Runs `call` with a result writer that must be used exactly once; the reply
// goes to the transport when the writer succeeds.
template <typename Call, typename Write>
status_t withResult(const char* method, Parcel* reply, IBinder::TransactCallback& cb, Call call,
                    Write write) {
    bool called = false;
    status_t err = OK;
    call([&](const auto&... results) {
        LOG_ALWAYS_FATAL_IF(called, "%s: _hidl_cb called a second time, but must be called once.",
                            method);
        called = true;
        writeToParcel(Status::ok(), reply);
        err = write(results...);
        if (err == OK && cb) cb(*reply);
    }).assertOk();
    LOG_ALWAYS_FATAL_IF(!called, "%s: _hidl_cb not called, but must be called once.", method);
    return err;
}

}  // namespace

BnHwBase::BnHwBase(const sp<IBase>& _hidl_impl)
    : BnHwBase(_hidl_impl, "android.hidl.base@1.0", "IBase") {}

BnHwBase::BnHwBase(const sp<IBase>& _hidl_impl, const std::string& HidlInstrumentor_package,
                   const std::string& HidlInstrumentor_interface)
    : HidlInstrumentor(HidlInstrumentor_package, HidlInstrumentor_interface),
      _hidl_mImpl(_hidl_impl) {
    auto prio = ::android::hardware::details::getMinSchedulerPolicy(_hidl_impl);
    setMinSchedulerPolicy(prio.sched_policy, prio.prio);
    setRequestingSid(::android::hardware::details::getRequestingSid(_hidl_impl));
}

BnHwBase::~BnHwBase() {
    ::android::hardware::details::gBnMap->eraseIfEqual(_hidl_mImpl.get(), this);
}

Return<void> BnHwBase::ping() { return ::android::hardware::Void(); }

Return<void> BnHwBase::getDebugInfo(IBase::getDebugInfo_cb _hidl_cb) {
    DebugInfo info{};
    info.pid = ::android::hardware::details::getPidIfSharable();
    info.ptr = ::android::hardware::details::debuggable() ? reinterpret_cast<uintptr_t>(this) : 0;
    info.arch = DebugInfo::Architecture::IS_32BIT;
    _hidl_cb(info);
    return ::android::hardware::Void();
}

status_t BnHwBase::onTransact(uint32_t _hidl_code, const Parcel& _hidl_data, Parcel* _hidl_reply,
                              uint32_t _hidl_flags, TransactCallback _hidl_cb) {
    switch (_hidl_code) {
        case IBinder::HIDL_INTERFACE_CHAIN_TRANSACTION: {
            if (!_hidl_data.enforceInterface(IBase::descriptor)) return BAD_TYPE;
            ServerTrace trace("interfaceChain");
            return withResult(
                "interfaceChain", _hidl_reply, _hidl_cb,
                [&](auto cb) { return _hidl_mImpl->interfaceChain(cb); },
                [&](const hidl_vec<hidl_string>& chain) {
                    return detail::writeStringVector(chain, _hidl_reply);
                });
        }
        case IBinder::HIDL_DEBUG_TRANSACTION: {
            if (!_hidl_data.enforceInterface(IBase::descriptor)) return BAD_TYPE;
            const native_handle_t* fd = nullptr;
            status_t err = _hidl_data.readNullableNativeHandleNoDup(&fd);
            const hidl_vec<hidl_string>* options = nullptr;
            if (err == OK) err = detail::readStringVector(_hidl_data, &options);
            if (err != OK) return err;
            ServerTrace trace("debug");
            _hidl_mImpl->debug(hidl_handle(fd), *options).assertOk();
            writeToParcel(Status::ok(), _hidl_reply);
            return OK;
        }
        case IBinder::HIDL_INTERFACE_DESCRIPTOR_TRANSACTION: {
            if (!_hidl_data.enforceInterface(IBase::descriptor)) return BAD_TYPE;
            ServerTrace trace("interfaceDescriptor");
            return withResult(
                "interfaceDescriptor", _hidl_reply, _hidl_cb,
                [&](auto cb) { return _hidl_mImpl->interfaceDescriptor(cb); },
                [&](const hidl_string& descriptor) {
                    size_t handle = 0;
                    status_t err =
                        _hidl_reply->writeBuffer(&descriptor, sizeof(descriptor), &handle);
                    if (err != OK) return err;
                    return ::android::hardware::writeEmbeddedToParcel(descriptor, _hidl_reply,
                                                                      handle, 0);
                });
        }
        case IBinder::HIDL_HASH_CHAIN_TRANSACTION: {
            if (!_hidl_data.enforceInterface(IBase::descriptor)) return BAD_TYPE;
            ServerTrace trace("getHashChain");
            return withResult(
                "getHashChain", _hidl_reply, _hidl_cb,
                [&](auto cb) { return _hidl_mImpl->getHashChain(cb); },
                [&](const hidl_vec<hidl_array<uint8_t, 32>>& chain) {
                    size_t handle = 0;
                    status_t err = _hidl_reply->writeBuffer(&chain, sizeof(chain), &handle);
                    if (err != OK) return err;
                    return ::android::hardware::writeEmbeddedToParcel(chain, _hidl_reply, handle,
                                                                      0);
                });
        }
        case IBinder::HIDL_SET_HAL_INSTRUMENTATION_TRANSACTION: {
            if (!_hidl_data.enforceInterface(IBase::descriptor)) return BAD_TYPE;
            ServerTrace trace("setHALInstrumentation");
            _hidl_mImpl->setHALInstrumentation().assertOk();
            return OK;
        }
        case IBinder::HIDL_PING_TRANSACTION: {
            if (!_hidl_data.enforceInterface(IBase::descriptor)) return BAD_TYPE;
            ServerTrace trace("ping");
            ping().assertOk();
            writeToParcel(Status::ok(), _hidl_reply);
            return OK;
        }
        case IBinder::HIDL_GET_REF_INFO_TRANSACTION: {
            if (!_hidl_data.enforceInterface(IBase::descriptor)) return BAD_TYPE;
            ServerTrace trace("getDebugInfo");
            return withResult(
                "getDebugInfo", _hidl_reply, _hidl_cb, [&](auto cb) { return getDebugInfo(cb); },
                [&](const DebugInfo& info) {
                    size_t handle = 0;
                    return _hidl_reply->writeBuffer(&info, sizeof(info), &handle);
                });
        }
        case IBinder::HIDL_SYSPROPS_CHANGED_TRANSACTION: {
            if (!_hidl_data.enforceInterface(IBase::descriptor)) return BAD_TYPE;
            ServerTrace trace("notifySyspropsChanged");
            _hidl_mImpl->notifySyspropsChanged().assertOk();
            return OK;
        }
        default:
            return BHwBinder::onTransact(_hidl_code, _hidl_data, _hidl_reply, _hidl_flags,
                                         _hidl_cb);
    }
}

}  // namespace V1_0
}  // namespace base
}  // namespace hidl
}  // namespace android
