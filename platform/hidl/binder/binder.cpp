#include "hwbinder/Binder.h"

#include <transport/Message.h>

#include "message_bridge.h"

namespace android {
namespace hardware {

// The transport object of a BHwBinder. It holds the binder strongly, so a
// binder lives while anyone (registry, peers, messages) refers to it.
class BHwBinder::Adapter : public transport::LocalObject {
  public:
    explicit Adapter(const sp<BHwBinder>& owner) : mOwner(owner) {}
    const sp<BHwBinder>& owner() const { return mOwner; }

  protected:
    status_t onTransact(uint32_t code, transport::Message& data, transport::Message* reply,
                        uint32_t flags) override {
        Parcel request;
        details::messageToParcel(data, &request);
        Parcel replyParcel;
        bool replied = false;
        status_t replyErr = OK;
        TransactCallback callback = [&](Parcel& finished) {
            if (replied) return;
            replied = true;
            if (reply != nullptr) replyErr = details::parcelToMessage(finished, reply);
        };
        status_t err = mOwner->onTransact(code, request, &replyParcel, flags, callback);
        if (err != OK) return err;
        if (!replied && reply != nullptr) replyErr = details::parcelToMessage(replyParcel, reply);
        return replyErr;
    }

  private:
    const sp<BHwBinder> mOwner;
};

namespace details {
sp<BHwBinder> localBinderOf(const sp<transport::Object>& object) {
    if (object == nullptr) return nullptr;
    auto* adapter = dynamic_cast<BHwBinder::Adapter*>(object->localObject());
    return adapter != nullptr ? adapter->owner() : nullptr;
}
}  // namespace details

BHwBinder::BHwBinder() = default;
BHwBinder::~BHwBinder() = default;

sp<transport::Object> BHwBinder::transportObject() {
    std::lock_guard<std::mutex> lock(mAdapterLock);
    sp<Adapter> adapter = mAdapter.promote();
    if (adapter == nullptr) {
        adapter = new Adapter(this);
        mAdapter = adapter;
    }
    return adapter;
}

status_t BHwBinder::transact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags,
                             TransactCallback callback) {
    return details::transactParcel(transportObject(), code, data, reply, flags, callback);
}

status_t BHwBinder::linkToDeath(const sp<DeathRecipient>&, void*, uint32_t) {
    return INVALID_OPERATION;
}

status_t BHwBinder::unlinkToDeath(const wp<DeathRecipient>&, void*, uint32_t, wp<DeathRecipient>*) {
    return INVALID_OPERATION;
}

void BHwBinder::setMinSchedulerPolicy(int policy, int priority) {
    mSchedPolicy.store(policy);
    mSchedPriority.store(priority);
}

status_t BHwBinder::onTransact(uint32_t, const Parcel&, Parcel*, uint32_t, TransactCallback) {
    return UNKNOWN_TRANSACTION;
}

}  // namespace hardware
}  // namespace android
