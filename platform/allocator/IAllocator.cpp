// Carries allocator calls across hwbinder, with a client proxy and a server stub that must agree
// on transaction codes and parcel layout. The proxy packs arguments and sends them through call();
// the stub's onTransact unpacks them, runs the implementation and writes the reply from inside its
// callback. A reply holds the status, then the success flag, then one memory or a vector of them,
// and the read and write helpers mirror each other step by step. Results are lent to callbacks
// rather than returned, so they must be copied to outlive them.
#define LOG_TAG "android.hidl.allocator@1.0::Allocator"

#include "android/hidl/allocator/1.0/IAllocator.h"

#include <android/hidl/base/1.0/BpHwBase.h>
#include <hidl/HidlTransportSupport.h>
#include <hidl/ServiceManagement.h>
#include <hidl/Static.h>
#include <hwbinder/ProcessState.h>
#include <log/log.h>

namespace android {
namespace hidl {
namespace allocator {
namespace V1_0 {

using ::android::hardware::hidl_memory;
using ::android::hardware::hidl_vec;
using ::android::hardware::IBinder;
using ::android::hardware::IInterface;
using ::android::hardware::Parcel;
using ::android::hardware::Return;
using ::android::hardware::Status;
using ::android::hardware::Void;
using ::android::hidl::base::V1_0::BnHwBase;
using ::android::hidl::base::V1_0::BpHwBase;
using ::android::hidl::base::V1_0::IBase;

// This string is the token call() writes and onTransact checks, and also the key of the stub
// factory, so client and server must use the same text.
const char* IAllocator::descriptor = "android.hidl.allocator@1.0::IAllocator";

// The chain runs from the most derived interface to the base.
Return<void> IAllocator::interfaceChain(interfaceChain_cb _hidl_cb) {
    _hidl_cb({descriptor, IBase::descriptor});
    return Void();
}

Return<void> IAllocator::interfaceDescriptor(interfaceDescriptor_cb _hidl_cb) {
    _hidl_cb(descriptor);
    return Void();
}

Return<sp<IAllocator>> IAllocator::castFrom(const sp<IBase>& parent, bool emitError) {
    return ::android::hardware::details::castInterface<IAllocator, IBase, BpHwAllocator>(
        parent, descriptor, emitError);
}

// The true asks the lookup to retry while the service is not yet there, so this may block;
// tryGetService passes false.
sp<IAllocator> IAllocator::getService(const std::string& name, bool getStub) {
    return ::android::hardware::details::getServiceInternal<BpHwAllocator>(name, true, getStub);
}

sp<IAllocator> IAllocator::tryGetService(const std::string& name, bool getStub) {
    return ::android::hardware::details::getServiceInternal<BpHwAllocator>(name, false, getStub);
}

status_t IAllocator::registerAsService(const std::string& name) {
    return ::android::hardware::details::registerAsServiceInternal(this, name);
}

namespace {

// Runs at library load, so the factory is in the map before an IAllocator has to be turned into a
// binder. The destructor below removes the entry, as its lambda goes away with the library.
__attribute__((constructor)) void static_constructor() {
    ::android::hardware::details::getBnConstructorMap().set(
        IAllocator::descriptor, [](void* iface) -> sp<IBinder> {
            // A static_cast from void* adjusts nothing, so iface must have been stored as an
            // IAllocator pointer, not as a pointer to another base or derived type.
            return new BnHwAllocator(static_cast<IAllocator*>(iface));
        });
}

__attribute__((destructor)) void static_destructor() {
    ::android::hardware::details::getBnConstructorMap().erase(IAllocator::descriptor);
}

// Reads the results of both methods: the success flag, then one memory or a
// vector of memories.
status_t readMemory(const Parcel& reply, const hidl_memory** out) {
    // On success *out points into the reply's own buffers, so it is valid only while the parcel
    // lives. The second read resolves the handle and name embedded in the struct, which starts at
    // offset 0 of its buffer.
    size_t handle = 0;
    status_t err =
        reply.readBuffer(sizeof(hidl_memory), &handle, reinterpret_cast<const void**>(out));
    if (err != OK) return err;
    return ::android::hardware::readEmbeddedFromParcel(**out, reply, handle, 0);
}

status_t readMemories(const Parcel& reply, const hidl_vec<hidl_memory>** out) {
    size_t handle = 0;
    size_t child = 0;
    status_t err = reply.readBuffer(sizeof(hidl_vec<hidl_memory>), &handle,
                                    reinterpret_cast<const void**>(out));
    if (err == OK)
        err = ::android::hardware::readEmbeddedFromParcel(**out, reply, handle, 0, &child);
    // The elements share one child buffer, so element 2 has its embedded parts fixed up at offset
    // 2 * sizeof(hidl_memory). Testing err first keeps *out from being used after a failed read;
    // an empty vector skips the loop.
    for (size_t i = 0; err == OK && i < (*out)->size(); ++i) {
        err = ::android::hardware::readEmbeddedFromParcel((**out)[i], reply, child,
                                                          i * sizeof(hidl_memory));
    }
    return err;
}

// writeBuffer records the address of mem instead of copying it, so mem must stay alive until the
// reply has been sent.
status_t writeMemory(const hidl_memory& mem, Parcel* reply) {
    size_t handle = 0;
    status_t err = reply->writeBuffer(&mem, sizeof(mem), &handle);
    if (err != OK) return err;
    return ::android::hardware::writeEmbeddedToParcel(mem, reply, handle, 0);
}

// Writes the vector header, then its element array as a child buffer, then each element's embedded
// parts, the order readMemories expects.
status_t writeMemories(const hidl_vec<hidl_memory>& batch, Parcel* reply) {
    size_t handle = 0;
    size_t child = 0;
    status_t err = reply->writeBuffer(&batch, sizeof(batch), &handle);
    if (err == OK)
        err = ::android::hardware::writeEmbeddedToParcel(batch, reply, handle, 0, &child);
    for (size_t i = 0; err == OK && i < batch.size(); ++i) {
        err = ::android::hardware::writeEmbeddedToParcel(batch[i], reply, child,
                                                         i * sizeof(hidl_memory));
    }
    return err;
}

// Runs one transaction: write fills the arguments after the interface token, and read takes the
// results once the remote status has proved ok. Reading happens inside the transact callback,
// while the reply's buffers are valid.
template <typename Write, typename Read>
Return<void> call(IInterface* self, uint32_t code, Write write, Read read) {
    Parcel data, reply;
    status_t err = data.writeInterfaceToken(IAllocator::descriptor);
    if (err == OK) err = write(data);
    if (err != OK) return Status::fromStatusT(err);
    Status status;
    status_t readErr = OK;
    err = IInterface::asBinder(self)->transact(code, data, &reply, 0, [&](Parcel& r) {
        readErr = ::android::hardware::readFromParcel(&status, r);
        if (readErr == OK && status.isOk()) readErr = read(r);
    });
    // The order matters: if transact fails, the callback may not have run, and status and readErr
    // would still hold their initial ok values. A remote error is returned last, as its own
    // status.
    if (err != OK) return Status::fromStatusT(err);
    if (readErr != OK) return Status::fromStatusT(readErr);
    if (!status.isOk()) return status;
    return Void();
}

}  // namespace

BpHwAllocator::BpHwAllocator(const sp<IBinder>& impl)
    : BpInterface<IAllocator>(impl), HidlInstrumentor("android.hidl.allocator@1.0", "IAllocator") {}

Return<void> BpHwAllocator::allocate(uint64_t size, allocate_cb _hidl_cb) {
    return call(
        this, 1, [&](Parcel& p) { return p.writeUint64(size); },
        [&](const Parcel& r) {
            bool success = false;
            const hidl_memory* mem = nullptr;
            status_t err = r.readBool(&success);
            if (err == OK) err = readMemory(r, &mem);
            // The caller's callback runs only after the whole reply has parsed; on a parse error
            // it is not called and the returned status carries the failure.
            if (err == OK) _hidl_cb(success, *mem);
            return err;
        });
}

Return<void> BpHwAllocator::batchAllocate(uint64_t size, uint64_t count,
                                          batchAllocate_cb _hidl_cb) {
    return call(
        this, 2,
        [&](Parcel& p) {
            // Size goes before count, the order in which onTransact reads them.
            status_t err = p.writeUint64(size);
            return err == OK ? p.writeUint64(count) : err;
        },
        [&](const Parcel& r) {
            bool success = false;
            const hidl_vec<hidl_memory>* batch = nullptr;
            status_t err = r.readBool(&success);
            if (err == OK) err = readMemories(r, &batch);
            if (err == OK) _hidl_cb(success, *batch);
            return err;
        });
}

Return<void> BpHwAllocator::interfaceChain(interfaceChain_cb _hidl_cb) {
    return BpHwBase::_hidl_interfaceChain(this, this, _hidl_cb);
}
Return<void> BpHwAllocator::interfaceDescriptor(interfaceDescriptor_cb _hidl_cb) {
    return BpHwBase::_hidl_interfaceDescriptor(this, this, _hidl_cb);
}
Return<void> BpHwAllocator::ping() { return BpHwBase::_hidl_ping(this, this); }

Return<bool> BpHwAllocator::linkToDeath(
    const sp<::android::hardware::hidl_death_recipient>& recipient, uint64_t cookie) {
    ::android::hardware::ProcessState::self()->startThreadPool();
    // The wrapper ties recipient and cookie to this proxy. The list keeps it alive, since the
    // binder holds only a weak reference, and lets unlinkToDeath find it again.
    sp<::android::hardware::hidl_binder_death_recipient> sender =
        new ::android::hardware::hidl_binder_death_recipient(recipient, cookie, this);
    std::unique_lock<std::mutex> lock(_hidl_mMutex);
    _hidl_mDeathRecipients.push_back(sender);
    return remote()->linkToDeath(sender) == OK;
}

Return<bool> BpHwAllocator::unlinkToDeath(
    const sp<::android::hardware::hidl_death_recipient>& recipient) {
    std::unique_lock<std::mutex> lock(_hidl_mMutex);
    // Searches from the newest entry: a recipient linked with cookie 1 and then cookie 2 loses the
    // cookie 2 link first. One call removes one link.
    for (auto it = _hidl_mDeathRecipients.rbegin(); it != _hidl_mDeathRecipients.rend(); ++it) {
        if ((*it)->getRecipient() == recipient) {
            status_t status = remote()->unlinkToDeath(*it);
            // A reverse iterator's base() is one element past the one it refers to, so stepping on
            // once yields the forward iterator for this same entry.
            _hidl_mDeathRecipients.erase(std::next(it).base());
            return status == OK;
        }
    }
    return false;
}

BnHwAllocator::BnHwAllocator(const sp<IAllocator>& impl)
    : BnHwBase(impl, "android.hidl.allocator@1.0", "IAllocator"), _hidl_mImpl(impl) {}

// The entry goes only if it still maps the implementation to this stub, so a newer stub for the
// same object keeps its own.
BnHwAllocator::~BnHwAllocator() {
    ::android::hardware::details::gBnMap->eraseIfEqual(_hidl_mImpl.get(), this);
}

status_t BnHwAllocator::onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags,
                                   TransactCallback cb) {
    // Codes 1 and 2 are allocate and batchAllocate, matching the proxy; the base stub handles the
    // rest.
    if (code != 1 && code != 2) return BnHwBase::onTransact(code, data, reply, flags, cb);
    if (!data.enforceInterface(IAllocator::descriptor)) return BAD_TYPE;
    uint64_t size = 0;
    uint64_t count = 0;
    status_t err = data.readUint64(&size);
    if (err == OK && code == 2) err = data.readUint64(&count);
    if (err != OK) return err;
    bool called = false;
    // Starts the reply for either method. A second callback would append another result to the
    // same parcel, so it aborts the process.
    auto begin = [&](bool success) {
        LOG_ALWAYS_FATAL_IF(called, "_hidl_cb called a second time, but must be called once.");
        called = true;
        ::android::hardware::writeToParcel(Status::ok(), reply);
        return reply->writeBool(success);
    };
    Return<void> ret =
        code == 1 ? _hidl_mImpl->allocate(size,
                                          [&](bool success, const hidl_memory& mem) {
                                              err = begin(success);
                                              if (err == OK) err = writeMemory(mem, reply);
                                              // The reply is sent from within the callback because
                                              // the parcel refers to mem, which the implementation
                                              // may destroy as soon as this returns.
                                              if (err == OK) cb(*reply);
                                          })
                  : _hidl_mImpl->batchAllocate(
                        size, count, [&](bool success, const hidl_vec<hidl_memory>& batch) {
                            err = begin(success);
                            if (err == OK) err = writeMemories(batch, reply);
                            if (err == OK) cb(*reply);
                        });
    ret.assertOk();
    // The callback must run before the method returns: the lambdas capture this frame by
    // reference, and without a call there is no reply to send.
    LOG_ALWAYS_FATAL_IF(!called, "_hidl_cb not called, but must be called once.");
    return err;
}

}  // namespace V1_0
}  // namespace allocator
}  // namespace hidl
}  // namespace android
