// Implements both ends of the binder calls of one test interface: a proxy that turns each method
// into a transaction, and a stub that decodes it and calls the implementation. The transaction
// codes 1 to 8 and the order of the arguments exist only as matching code in the two halves, so a
// change in one needs the same change in the other. Records travel as one raw block followed by
// their child buffers, and are read in place as views into the received parcel. A constructor
// entry registered at load time lets a local object be wrapped in a stub when a binder for it is
// needed. LOG_TAG must be defined before the log header is included.
#define LOG_TAG "vendor.wv.test@1.0::TestService"

#include "ITestService.h"

#include <android/hidl/base/1.0/BpHwBase.h>
#include <hidl/ServiceManagement.h>
#include <hidl/Static.h>
#include <hwbinder/ProcessState.h>
#include <log/log.h>

namespace vendor::wv::test::V1_0 {

using ::android::OK;
using ::android::hardware::IBinder;
using ::android::hardware::IInterface;
using ::android::hardware::Status;
using ::android::hardware::Void;
using ::android::hidl::base::V1_0::BpHwBase;
using ::android::hidl::base::V1_0::IBase;

// Goes out as the token of each request made through call() and is compared by the stub; it is
// also the key of the constructor map. Both processes must therefore agree on it exactly.
const char* ITestService::descriptor = "vendor.wv.test@1.0::ITestService";

// --- records

status_t writeEmbeddedToParcel(const Entry& obj, Parcel* parcel, size_t parentHandle,
                               size_t parentOffset) {
    // The bytes of the entry are already in the parent buffer, so only the data behind its two
    // pointers is written here, for the slots at 0 and 16.
    status_t err =
        ::android::hardware::writeEmbeddedToParcel(obj.key, parcel, parentHandle, parentOffset + 0);
    if (err != OK) return err;
    // The call wants a place for the child's handle, but nothing is embedded below value, so it
    // goes unused.
    size_t child = 0;
    return ::android::hardware::writeEmbeddedToParcel(obj.value, parcel, parentHandle,
                                                      parentOffset + 16, &child);
}

status_t readEmbeddedFromParcel(const Entry& obj, const Parcel& parcel, size_t parentHandle,
                                size_t parentOffset) {
    // Must mirror the writer: key first, then value, since the parcel is read front to back.
    status_t err = ::android::hardware::readEmbeddedFromParcel(obj.key, parcel, parentHandle,
                                                               parentOffset + 0);
    if (err != OK) return err;
    size_t child = 0;
    return ::android::hardware::readEmbeddedFromParcel(obj.value, parcel, parentHandle,
                                                       parentOffset + 16, &child);
}

status_t writeEmbeddedToParcel(const Record& obj, Parcel* parcel, size_t parentHandle,
                               size_t parentOffset) {
    size_t child = 0;
    status_t err = ::android::hardware::writeEmbeddedToParcel(obj.entries, parcel, parentHandle,
                                                              parentOffset + 8, &child);
    // Entries are embedded in the array's buffer, not in the record, so offsets restart at 0. The
    // 32 is the size of one entry: entry 2 has its key slot at 64 and its value slot at 80. If
    // Entry changes size, this loop and the one in the reader must both follow.
    for (size_t i = 0; err == OK && i < obj.entries.size(); ++i) {
        err = writeEmbeddedToParcel(obj.entries[i], parcel, child, i * 32);
    }
    if (err == OK) {
        err = ::android::hardware::writeEmbeddedToParcel(obj.name, parcel, parentHandle,
                                                         parentOffset + 24);
    }
    // Still relative to the outer parent: the slots of the record itself are at 8, 24 and 40.
    if (err == OK) {
        err = ::android::hardware::writeEmbeddedToParcel(obj.fd, parcel, parentHandle,
                                                         parentOffset + 40);
    }
    return err;
}

status_t readEmbeddedFromParcel(const Record& obj, const Parcel& parcel, size_t parentHandle,
                                size_t parentOffset) {
    size_t child = 0;
    // Has to succeed before entries is indexed below, because only then does its pointer refer to
    // this parcel. An error skips the loop and the later reads, and comes back unchanged.
    status_t err = ::android::hardware::readEmbeddedFromParcel(obj.entries, parcel, parentHandle,
                                                               parentOffset + 8, &child);
    for (size_t i = 0; err == OK && i < obj.entries.size(); ++i) {
        err = readEmbeddedFromParcel(obj.entries[i], parcel, child, i * 32);
    }
    if (err == OK) {
        err = ::android::hardware::readEmbeddedFromParcel(obj.name, parcel, parentHandle,
                                                          parentOffset + 24);
    }
    if (err == OK) {
        err = ::android::hardware::readEmbeddedFromParcel(obj.fd, parcel, parentHandle,
                                                          parentOffset + 40);
    }
    return err;
}

// --- interface statics

Return<void> ITestService::interfaceChain(interfaceChain_cb _hidl_cb) {
    // The chain runs from the most derived interface to the base, so the own descriptor goes
    // first.
    _hidl_cb({descriptor, IBase::descriptor});
    return Void();
}

Return<void> ITestService::interfaceDescriptor(interfaceDescriptor_cb _hidl_cb) {
    _hidl_cb(descriptor);
    return Void();
}

// For a remote object the result is a new BpHwTestService around its binder; an object in this
// process is returned as itself. Null comes back if the parent does not implement the descriptor.
Return<sp<ITestService>> ITestService::castFrom(const sp<IBase>& parent, bool emitError) {
    return ::android::hardware::details::castInterface<ITestService, IBase, BpHwTestService>(
        parent, descriptor, emitError);
}

sp<ITestService> ITestService::getService(const std::string& name) {
    // The second argument asks for retries while the service is not there yet. The lookup below
    // passes false and gives up at once.
    return ::android::hardware::details::getServiceInternal<BpHwTestService>(name, true, false);
}

sp<ITestService> ITestService::tryGetService(const std::string& name) {
    return ::android::hardware::details::getServiceInternal<BpHwTestService>(name, false, false);
}

status_t ITestService::registerAsService(const std::string& name) {
    return ::android::hardware::details::registerAsServiceInternal(this, name);
}

namespace {
// Runs when the library is loaded, before main in a normally linked program, so the entry is in
// place before an object first needs a stub.
__attribute__((constructor)) void static_constructor() {
    ::android::hardware::details::getBnConstructorMap().set(
        ITestService::descriptor, [](void* iface) -> sp<IBinder> {
            // The void pointer must have been made from an ITestService*, since the cast back
            // cannot adjust for any other base class.
            return new BnHwTestService(static_cast<ITestService*>(iface));
        });
}
// The lambda's code lives in this library, so its entry has to go before the library is unloaded.
__attribute__((destructor)) void static_destructor() {
    ::android::hardware::details::getBnConstructorMap().erase(ITestService::descriptor);
}
}  // namespace

// --- proxy

namespace {

// One proxy call: token, arguments, transaction, status, results.
template <typename Write, typename Read>
Return<void> call(IInterface* self, uint32_t code, uint32_t flags, Write write, Read read) {
    // Runs write before the transaction, and read only on a reply whose status is ok. Errors are
    // reported in the order they can arise: building the request, transport, decoding the reply,
    // then the status sent by the other side.
    Parcel data, reply;
    status_t err = data.writeInterfaceToken(ITestService::descriptor);
    if (err == OK) err = write(data);
    // Nothing has been sent at this point, so a failed argument costs no transaction.
    if (err != OK) return Status::fromStatusT(err);
    Status status;
    status_t readErr = OK;
    // A oneway call gets no reply. Status and readErr keep their ok values, and success says only
    // that the request was handed over, not that the method ran or worked.
    if (flags & IBinder::FLAG_ONEWAY) {
        err = IInterface::asBinder(self)->transact(code, data, &reply, flags);
    } else {
        // The reply is decoded inside the callback because views into r hold only there. It
        // follows that a caller's _hidl_cb runs before transact returns.
        err = IInterface::asBinder(self)->transact(code, data, &reply, flags, [&](Parcel& r) {
            readErr = ::android::hardware::readFromParcel(&status, r);
            if (readErr == OK && status.isOk()) readErr = read(r);
        });
    }
    if (err != OK) return Status::fromStatusT(err);
    if (readErr != OK) return Status::fromStatusT(readErr);
    if (!status.isOk()) return status;
    return Void();
}

// Stands in as the write step for methods without arguments, where only the token is sent.
status_t noArgs(Parcel&) { return OK; }

}  // namespace

BpHwTestService::BpHwTestService(const sp<IBinder>& impl)
    : BpInterface<ITestService>(impl), HidlInstrumentor("vendor.wv.test@1.0", "ITestService") {}

Return<uint32_t> BpHwTestService::sum(uint32_t a, uint32_t b) {
    uint32_t total = 0;
    Return<void> ret = call(
        this, 1, 0,
        [&](Parcel& p) {
            status_t err = p.writeUint32(a);
            // A failed first write is returned as it is and skips the second, so the request is
            // dropped by call().
            return err == OK ? p.writeUint32(b) : err;
        },
        [&](const Parcel& r) { return r.readUint32(&total); });
    // Without this check a failed call would look like a sum of 0.
    if (!ret.isOk()) return ret.status();
    return total;
}

Return<void> BpHwTestService::echo(const Record& r, echo_cb _hidl_cb) {
    return call(
        this, 2, 0,
        [&](Parcel& p) {
            size_t handle = 0;
            // Copies the record as raw memory, including pointers that mean nothing to the
            // receiver. The embedded writes that follow supply the data behind them, with this
            // handle as parent.
            status_t err = p.writeBuffer(&r, sizeof(r), &handle);
            return err == OK ? writeEmbeddedToParcel(r, &p, handle, 0) : err;
        },
        [&](const Parcel& reply) {
            size_t handle = 0;
            const Record* out = nullptr;
            status_t err =
                reply.readBuffer(sizeof(Record), &handle, reinterpret_cast<const void**>(&out));
            // Links the pointers of the record to the reply's own buffers, so it must come before
            // the callback looks at them.
            if (err == OK) err = readEmbeddedFromParcel(*out, reply, handle, 0);
            // The callback gets a view into the reply, so a caller that wants to keep the record
            // must copy it there. On an error the callback is not called at all.
            if (err == OK) _hidl_cb(*out);
            return err;
        });
}

Return<void> BpHwTestService::notify(uint32_t value) {
    // The read step only fills the parameter: call() passes no reply callback for a oneway
    // transaction.
    return call(
        this, 3, IBinder::FLAG_ONEWAY, [&](Parcel& p) { return p.writeUint32(value); },
        [](const Parcel&) { return OK; });
}

Return<void> BpHwTestService::notified(notified_cb _hidl_cb) {
    return call(this, 4, 0, noArgs, [&](const Parcel& reply) {
        size_t handle = 0, child = 0;
        const hidl_vec<uint32_t>* values = nullptr;
        // The vector header itself is the top-level buffer here. The 16 is its size on the wire
        // and must equal the sizeof(values) that the stub writes; the elements are its child at
        // offset 0.
        status_t err = reply.readBuffer(16, &handle, reinterpret_cast<const void**>(&values));
        if (err == OK) {
            err = ::android::hardware::readEmbeddedFromParcel(*values, reply, handle, 0, &child);
        }
        if (err == OK) _hidl_cb(*values);
        return err;
    });
}

Return<bool> BpHwTestService::writeHandle(const hidl_handle& h, const hidl_string& text) {
    bool ok = false;
    Return<void> ret = call(
        this, 5, 0,
        [&](Parcel& p) {
            // The handle goes as an object of its own, ahead of the string. The stub reads it with
            // the nullable variant, so a null handle is a legal argument.
            status_t err = p.writeNativeHandleNoDup(h.getNativeHandle());
            size_t handle = 0;
            if (err == OK) err = p.writeBuffer(&text, sizeof(text), &handle);
            if (err == OK) {
                err = ::android::hardware::writeEmbeddedToParcel(text, &p, handle, 0);
            }
            return err;
        },
        [&](const Parcel& r) { return r.readBool(&ok); });
    if (!ret.isOk()) return ret.status();
    return ok;
}

Return<bool> BpHwTestService::fill(const ::android::hardware::hidl_memory& mem, uint8_t value) {
    bool ok = false;
    Return<void> ret = call(
        this, 6, 0,
        [&](Parcel& p) {
            size_t handle = 0;
            status_t err = p.writeBuffer(&mem, sizeof(mem), &handle);
            // Sends the descriptor, size and name of the memory, not its contents. The value byte
            // follows, and the stub must read it after the memory.
            if (err == OK) err = ::android::hardware::writeEmbeddedToParcel(mem, &p, handle, 0);
            if (err == OK) err = p.writeUint8(value);
            return err;
        },
        [&](const Parcel& r) { return r.readBool(&ok); });
    if (!ret.isOk()) return ret.status();
    return ok;
}

Return<uint32_t> BpHwTestService::relay(const sp<ITestService>& target, uint32_t a, uint32_t b) {
    uint32_t total = 0;
    Return<void> ret = call(
        this, 7, 0,
        [&](Parcel& p) {
            // The target crosses as a binder: for a local object toBinder gives its stub, for a
            // proxy the remote binder it wraps. The receiver can then call back through it.
            status_t err = p.writeStrongBinder(::android::hardware::toBinder(target));
            if (err == OK) err = p.writeUint32(a);
            if (err == OK) err = p.writeUint32(b);
            return err;
        },
        [&](const Parcel& r) { return r.readUint32(&total); });
    if (!ret.isOk()) return ret.status();
    return total;
}

Return<bool> BpHwTestService::same(const sp<ITestService>& x, const sp<ITestService>& y) {
    bool equal = false;
    Return<void> ret = call(
        this, 8, 0,
        [&](Parcel& p) {
            // Both objects go through toBinder in argument order, and the stub turns them back
            // into interfaces before they are compared.
            status_t err = p.writeStrongBinder(::android::hardware::toBinder(x));
            if (err == OK) err = p.writeStrongBinder(::android::hardware::toBinder(y));
            return err;
        },
        [&](const Parcel& r) { return r.readBool(&equal); });
    if (!ret.isOk()) return ret.status();
    return equal;
}

// From here on the methods of the base interface are forwarded to the shared code in BpHwBase. It
// gets this twice, once as the interface that holds the binder and once as the instrumentor, which
// are separate base classes.
Return<void> BpHwTestService::interfaceChain(interfaceChain_cb _hidl_cb) {
    return BpHwBase::_hidl_interfaceChain(this, this, _hidl_cb);
}
Return<void> BpHwTestService::interfaceDescriptor(interfaceDescriptor_cb _hidl_cb) {
    return BpHwBase::_hidl_interfaceDescriptor(this, this, _hidl_cb);
}
Return<void> BpHwTestService::ping() { return BpHwBase::_hidl_ping(this, this); }
Return<void> BpHwTestService::getHashChain(getHashChain_cb _hidl_cb) {
    return BpHwBase::_hidl_getHashChain(this, this, _hidl_cb);
}
Return<void> BpHwTestService::debug(const hidl_handle& fd, const hidl_vec<hidl_string>& options) {
    return BpHwBase::_hidl_debug(this, this, fd, options);
}
Return<void> BpHwTestService::setHALInstrumentation() {
    return BpHwBase::_hidl_setHALInstrumentation(this, this);
}
Return<void> BpHwTestService::notifySyspropsChanged() {
    return BpHwBase::_hidl_notifySyspropsChanged(this, this);
}
Return<void> BpHwTestService::getDebugInfo(getDebugInfo_cb _hidl_cb) {
    return BpHwBase::_hidl_getDebugInfo(this, this, _hidl_cb);
}

// A death notice arrives on a binder thread, so the pool must be running even in a process that
// otherwise only makes calls.
Return<bool> BpHwTestService::linkToDeath(
    const sp<::android::hardware::hidl_death_recipient>& recipient, uint64_t cookie) {
    ::android::hardware::ProcessState::self()->startThreadPool();
    sp<::android::hardware::hidl_binder_death_recipient> sender =
        new ::android::hardware::hidl_binder_death_recipient(recipient, cookie, this);
    std::unique_lock<std::mutex> lock(_hidl_mMutex);
    // The list keeps the sender alive, because the binder holds only a weak reference to its
    // recipients. Without it the sender would be gone when this method returns, and no notice
    // would arrive.
    _hidl_mDeathRecipients.push_back(sender);
    return remote()->linkToDeath(sender) == OK;
}

Return<bool> BpHwTestService::unlinkToDeath(
    const sp<::android::hardware::hidl_death_recipient>& recipient) {
    std::unique_lock<std::mutex> lock(_hidl_mMutex);
    // Searches from the back, so a recipient linked twice loses its latest link first. An unknown
    // recipient falls through to false.
    for (auto it = _hidl_mDeathRecipients.rbegin(); it != _hidl_mDeathRecipients.rend(); ++it) {
        if ((*it)->getRecipient() == recipient) {
            status_t status = remote()->unlinkToDeath(*it);
            // A reverse iterator's base() is one past its element, hence the step: in a list of
            // three with a match at index 2, it.base() is end() and std::next(it).base() is index
            // 2. Erasing invalidates the iterators, so the loop must be left at once. The entry
            // goes even if the binder reports an error.
            _hidl_mDeathRecipients.erase(std::next(it).base());
            return status == OK;
        }
    }
    return false;
}

// --- stub

BnHwTestService::BnHwTestService(const sp<ITestService>& impl)
    : BnHwBase(impl, "vendor.wv.test@1.0", "ITestService"), _hidl_mImpl(impl) {}

// Removes the map entry only if it still refers to this stub, so another stub registered for the
// same implementation keeps its own.
BnHwTestService::~BnHwTestService() {
    ::android::hardware::details::gBnMap->eraseIfEqual(_hidl_mImpl.get(), this);
}

status_t BnHwTestService::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                     uint32_t flags, TransactCallback cb) {
    // Codes outside the interface's own range belong to the base interface, so they are passed on
    // before the token is compared with this descriptor.
    if (code < 1 || code > 8) return BnHwBase::onTransact(code, data, reply, flags, cb);
    // Must run before any argument is read: it checks the token and moves the read position past
    // it.
    if (!data.enforceInterface(ITestService::descriptor)) return ::android::BAD_TYPE;
    status_t err = OK;
    switch (code) {
        case 1: {
            uint32_t a = 0, b = 0;
            err = data.readUint32(&a);
            if (err == OK) err = data.readUint32(&b);
            if (err != OK) return err;
            // Turning the Return into a plain value ends the process if the implementation
            // returned a failure, so a failed result is not sent as a number.
            uint32_t total = _hidl_mImpl->sum(a, b);
            ::android::hardware::writeToParcel(Status::ok(), reply);
            // The result must follow the status, because the proxy reads the status first and goes
            // on only if it is ok.
            err = reply->writeUint32(total);
            if (err == OK) cb(*reply);
            return err;
        }
        case 2: {
            size_t handle = 0;
            const Record* r = nullptr;
            err = data.readBuffer(sizeof(Record), &handle, reinterpret_cast<const void**>(&r));
            // r points into data, so the implementation may use the record only during the call
            // and must copy what it keeps.
            if (err == OK) err = readEmbeddedFromParcel(*r, data, handle, 0);
            if (err != OK) return err;
            // The lambda captures this flag and err by reference on this stack frame. The
            // implementation must therefore call back before echo returns, and exactly once: a
            // second call would append another answer to the same reply.
            bool called = false;
            _hidl_mImpl
                ->echo(*r,
                       [&](const Record& out) {
                           LOG_ALWAYS_FATAL_IF(called, "echo: _hidl_cb called a second time");
                           called = true;
                           ::android::hardware::writeToParcel(Status::ok(), reply);
                           size_t h = 0;
                           err = reply->writeBuffer(&out, sizeof(out), &h);
                           if (err == OK) err = writeEmbeddedToParcel(out, reply, h, 0);
                           // Sends the reply while out is still valid, since the implementation
                           // may release it once the callback returns.
                           if (err == OK) cb(*reply);
                       })
                .assertOk();
            LOG_ALWAYS_FATAL_IF(!called, "echo: _hidl_cb not called, but must be called once.");
            return err;
        }
        case 3: {
            uint32_t value = 0;
            err = data.readUint32(&value);
            if (err != OK) return err;
            // Nothing is written to reply and cb is not called, because the proxy sends this code
            // as oneway.
            _hidl_mImpl->notify(value).assertOk();
            return OK;
        }
        case 4: {
            _hidl_mImpl
                ->notified([&](const hidl_vec<uint32_t>& values) {
                    ::android::hardware::writeToParcel(Status::ok(), reply);
                    size_t h = 0, child = 0;
                    // The size written here is the 16 bytes that the proxy asks for, with the
                    // elements as a child at offset 0.
                    err = reply->writeBuffer(&values, sizeof(values), &h);
                    if (err == OK) {
                        err =
                            ::android::hardware::writeEmbeddedToParcel(values, reply, h, 0, &child);
                    }
                    if (err == OK) cb(*reply);
                })
                .assertOk();
            return err;
        }
        case 5: {
            const native_handle_t* nh = nullptr;
            // Takes null as a valid handle. The handle is read before the string, as the proxy
            // wrote it.
            err = data.readNullableNativeHandleNoDup(&nh);
            size_t handle = 0;
            const hidl_string* text = nullptr;
            if (err == OK) {
                err = data.readBuffer(sizeof(hidl_string), &handle,
                                      reinterpret_cast<const void**>(&text));
            }
            if (err == OK)
                err = ::android::hardware::readEmbeddedFromParcel(*text, data, handle, 0);
            if (err != OK) return err;
            // The temporary hidl_handle is a view: the descriptor belongs to data and is closed
            // with it, so an implementation that needs it longer must clone it.
            bool ok = _hidl_mImpl->writeHandle(hidl_handle(nh), *text);
            ::android::hardware::writeToParcel(Status::ok(), reply);
            err = reply->writeBool(ok);
            if (err == OK) cb(*reply);
            return err;
        }
        case 6: {
            size_t handle = 0;
            const ::android::hardware::hidl_memory* mem = nullptr;
            err = data.readBuffer(sizeof(*mem), &handle, reinterpret_cast<const void**>(&mem));
            // Has to come before the value byte is read, because the memory's child buffers lie
            // ahead of it in the parcel.
            if (err == OK) err = ::android::hardware::readEmbeddedFromParcel(*mem, data, handle, 0);
            uint8_t value = 0;
            if (err == OK) err = data.readUint8(&value);
            if (err != OK) return err;
            bool ok = _hidl_mImpl->fill(*mem, value);
            ::android::hardware::writeToParcel(Status::ok(), reply);
            err = reply->writeBool(ok);
            if (err == OK) cb(*reply);
            return err;
        }
        case 7:
        case 8: {
            // Both codes start with one binder. Code 7 goes on with two integers and code 8 with a
            // second binder, so the order of these reads is the order in which relay and same
            // write.
            sp<::android::hardware::IBinder> first, second;
            uint32_t a = 0, b = 0;
            // The nullable read lets a null interface through as an argument, where the strict one
            // would fail the transaction.
            err = data.readNullableStrongBinder(&first);
            if (err == OK && code == 7) err = data.readUint32(&a);
            if (err == OK && code == 7) err = data.readUint32(&b);
            if (err == OK && code == 8) err = data.readNullableStrongBinder(&second);
            if (err != OK) return err;
            // A binder that belongs to this process leads back to the original object, while a
            // foreign one gets a proxy.
            auto x =
                ::android::hardware::fromBinder<ITestService, BpHwTestService, BnHwTestService>(
                    first);
            ::android::hardware::writeToParcel(Status::ok(), reply);
            if (code == 7) {
                uint32_t total = _hidl_mImpl->relay(x, a, b);
                err = reply->writeUint32(total);
            } else {
                auto y =
                    ::android::hardware::fromBinder<ITestService, BpHwTestService, BnHwTestService>(
                        second);
                bool equal = _hidl_mImpl->same(x, y);
                err = reply->writeBool(equal);
            }
            if (err == OK) cb(*reply);
            return err;
        }
    }
    // Each code from 1 to 8 returns inside the switch, so this is reached only if the range check
    // is widened without adding a case.
    return ::android::UNKNOWN_TRANSACTION;
}

}  // namespace vendor::wv::test::V1_0
