/*
 * Carries calls between AIBinder objects and the transport. An outgoing call moves its parcel into
 * a message, sends it through the proxy's transport object and moves the reply back into a parcel.
 * An incoming call reaches a LocalBridge, which picks out the two reserved codes and dispatches
 * the rest to its owner. Binders inside parcels are mapped to transport objects and back on the
 * way, with a mutex-guarded table of weak references keeping remote identities unique without
 * keeping them alive.
 */
#include "remote_binder.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>

#include <map>
#include <utility>
#include <vector>

#include "transaction_observer.h"

namespace binder_ndk {

using android::sp;
using android::wp;

namespace {

// The transport object of a local binder: serves calls from other processes
// with the binder's class.
class LocalBridge : public transport::LocalObject {
  public:
    explicit LocalBridge(const sp<ABBinder>& owner) : owner_(owner) {}
    const sp<ABBinder>& owner() const { return owner_; }

  protected:
    android::status_t onTransact(uint32_t code, transport::Message& data, transport::Message* reply,
                                 uint32_t flags) override {
        AParcel in;
        messageToParcel(&data, &in);
        // Runs before any read, while the parcel is still at position 0.
        observeTransaction(TransactionSide::kCallee, owner_.get(), code, flags, &in);
        // The reserved codes are taken out here, so they do not reach the owner's dispatch.
        if (code == kDumpTransaction) return serveDump(in);
        if (code == kInterfaceTransaction) {
            // The answer is the whole point of this query, so a call without a reply is refused.
            if (reply == nullptr) return STATUS_BAD_VALUE;
            AParcel out;
            writeInterfaceToken(&out, owner_->getClass()->descriptor);
            parcelToMessage(&out, reply);
            return STATUS_OK;
        }
        AParcel out;
        binder_status_t status = owner_->dispatch(code, &in, &out);
        // A oneway call's result stays here: nobody waits for it.
        if (reply == nullptr) return android::OK;
        // On failure the reply stays unfilled and the caller gets only the status.
        if (status == STATUS_OK) parcelToMessage(&out, reply);
        return status;
    }

  private:
    // Reads what ABpBinder::dump writes: one descriptor, an int32 count, then that many strings,
    // none of them null.
    binder_status_t serveDump(const AParcel& in) {
        if (in.fds.size() != 1) return STATUS_BAD_VALUE;
        int32_t count = 0;
        binder_status_t status = AParcel_readInt32(&in, &count);
        if (status != STATUS_OK) return status;
        // Each string takes at least 4 bytes for its length, so 40 bytes left allow a count of at
        // most 10. Checking this first keeps a false count from causing a huge allocation.
        if (count < 0 || static_cast<size_t>(count) > in.bytesLeft() / 4) return STATUS_BAD_VALUE;
        // Sized once and not grown afterwards, because argv points into these strings and a
        // reallocation would leave its pointers dangling.
        std::vector<std::optional<std::string>> args(static_cast<size_t>(count));
        std::vector<const char*> argv;
        for (auto& arg : args) {
            status = readOptionalString(&in, &arg);
            if (status != STATUS_OK) return status;
            if (!arg.has_value()) return STATUS_UNEXPECTED_NULL;
            argv.push_back(arg->c_str());
        }
        return owner_->dump(in.fds[0].get(), argv.data(), static_cast<uint32_t>(argv.size()));
    }

    // Strong, so the binder lives as long as the transport holds the bridge. The binder refers
    // back only weakly, which avoids a cycle.
    const sp<ABBinder> owner_;
};

// One ABpBinder per transport object of this process.
struct IdentityTable {
    std::mutex mutex;
    // The raw pointer beside the weak one is only compared, to tell a dying proxy whether the
    // entry is still its own.
    std::map<const transport::Object*, std::pair<wp<ABpBinder>, const ABpBinder*>> entries;
};

IdentityTable& identities() {
    static IdentityTable* table = new IdentityTable();  // used until the process ends
    return *table;
}

}  // namespace

// Makes the bridge on first use and again after the last strong reference to the earlier one is
// gone. The lock keeps two threads from making two bridges for one binder.
sp<transport::Object> ABBinder::transportObject() {
    std::lock_guard<std::mutex> lock(bridgeMutex_);
    sp<transport::Object> bridge = bridge_.promote();
    if (bridge == nullptr) {
        bridge = new LocalBridge(this);
        bridge_ = bridge;
    }
    return bridge;
}

sp<AIBinder> ABpBinder::forObject(const sp<transport::Object>& object) {
    if (object == nullptr) return nullptr;
    if (auto* bridge = dynamic_cast<LocalBridge*>(object->localObject())) return bridge->owner();
    IdentityTable& table = identities();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.entries.find(object.get());
    if (it != table.entries.end()) {
        // Promotion fails when the last strong reference is gone but the destructor has not yet
        // erased the entry. A new proxy then takes the entry over.
        sp<ABpBinder> existing = it->second.first.promote();
        if (existing != nullptr) return existing;
    }
    sp<ABpBinder> created = new ABpBinder(object);
    table.entries[object.get()] = {created, created.get()};
    return created;
}

ABpBinder::ABpBinder(const sp<transport::Object>& object) : AIBinder(nullptr), object_(object) {}

ABpBinder::~ABpBinder() {
    IdentityTable& table = identities();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.entries.find(object_.get());
    // The entry may already belong to a newer proxy for the same object, and erasing that would
    // break the one-proxy rule. object_ is still held here, so its address cannot have been reused
    // for another object.
    if (it != table.entries.end() && it->second.second == this) table.entries.erase(it);
}

// The remote call is made without holding mutex_, so a slow owner does not block other users of
// this proxy. Failures leave carried_ unset, and a later associateClass asks again.
void ABpBinder::learnDescriptor() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (carried_.has_value()) return;
    }
    transport::Message request, reply;
    if (object_->transact(kInterfaceTransaction, request, &reply, 0) != android::OK) return;
    AParcel answer;
    messageToParcel(&reply, &answer);
    std::optional<std::string> descriptor;
    if (readOptionalString(&answer, &descriptor) != STATUS_OK) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // Checked again, since another thread may have set it during the call.
    if (!carried_.has_value()) carried_ = descriptor;
}

// Succeeds when the class is already this one, or when none is set and the descriptor matches. An
// unknown descriptor counts as a mismatch.
bool ABpBinder::associateClass(const AIBinder_Class* clazz) {
    if (getClass() == nullptr) learnDescriptor();
    std::lock_guard<std::mutex> lock(mutex_);
    // Read again under the lock, because another thread may have associated a class in the
    // meantime.
    const AIBinder_Class* current = getClass();
    if (current != nullptr) return current == clazz;
    if (!carried_.has_value() || *carried_ != clazz->descriptor) return false;
    clazz_.store(clazz, std::memory_order_release);
    return true;
}

const std::string* ABpBinder::wireDescriptor() const {
    if (const AIBinder_Class* clazz = getClass()) return &clazz->descriptor;
    std::lock_guard<std::mutex> lock(mutex_);
    // The pointer outlives the lock because carried_ does not change once it has a value.
    return carried_.has_value() ? &*carried_ : nullptr;
}

void ABpBinder::noteCarried(int32_t stability, const std::optional<std::string>& descriptor) {
    setStability(stability);
    std::lock_guard<std::mutex> lock(mutex_);
    if (!carried_.has_value() && descriptor.has_value()) carried_ = descriptor;
}

binder_status_t ABpBinder::transact(transaction_code_t code, AParcel* in, AParcel* out,
                                    binder_flags_t flags) {
    transport::Message request;
    // Empties `in`, even when the call then fails.
    parcelToMessage(in, &request);
    const bool oneway = (flags & FLAG_ONEWAY) != 0;
    transport::Message reply;
    // A null reply marks the call as oneway for the receiving bridge; `out` is then left
    // untouched.
    android::status_t status = object_->transact(code, request, oneway ? nullptr : &reply, flags);
    if (status != android::OK) return status;
    if (!oneway) messageToParcel(&reply, out);
    return STATUS_OK;
}

binder_status_t ABpBinder::dump(int fd, const char** args, uint32_t numArgs) {
    if (fd < 0 || (args == nullptr && numArgs != 0)) return STATUS_BAD_VALUE;
    AParcel request;
    AParcel_writeInt32(&request, static_cast<int32_t>(numArgs));
    for (uint32_t i = 0; i < numArgs; ++i) {
        // A null argument is written as absent, which serveDump answers with
        // STATUS_UNEXPECTED_NULL.
        binder_status_t status = AParcel_writeString(
            &request, args[i], args[i] == nullptr ? -1 : static_cast<int32_t>(strlen(args[i])));
        if (status != STATUS_OK) return status;
    }
    // The request gets its own duplicate, so the caller's descriptor is not given away with the
    // message.
    int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return -errno;
    request.fds.emplace_back(copy);
    transport::Message message;
    parcelToMessage(&request, &message);
    transport::Message reply;
    return object_->transact(kDumpTransaction, message, &reply, 0);
}

sp<transport::Object> transportObjectOf(AIBinder* binder) {
    if (binder == nullptr) return nullptr;
    if (ABBinder* local = binder->asLocal()) return local->transportObject();
    // The cast relies on every binder that is not local being an ABpBinder.
    return static_cast<ABpBinder*>(binder)->object();
}

void parcelToMessage(AParcel* parcel, transport::Message* message) {
    message->data = std::move(parcel->data);
    message->objects.clear();
    message->objects.reserve(parcel->binders.size());
    for (const sp<AIBinder>& binder : parcel->binders) {
        // A null binder still adds a null entry, so positions in the two lists keep matching.
        message->objects.push_back(transportObjectOf(binder.get()));
    }
    message->fds = std::move(parcel->fds);
    // A moved-from container has no guaranteed content, so the parcel is cleared explicitly to be
    // empty and reusable.
    parcel->data.clear();
    parcel->binders.clear();
    parcel->fds.clear();
    parcel->position = 0;
}

void messageToParcel(transport::Message* message, AParcel* parcel) {
    parcel->data = std::move(message->data);
    parcel->binders.clear();
    parcel->binders.reserve(message->objects.size());
    for (const sp<transport::Object>& object : message->objects) {
        parcel->binders.push_back(ABpBinder::forObject(object));
    }
    parcel->fds = std::move(message->fds);
    parcel->position = 0;
    message->clear();
}

}  // namespace binder_ndk
