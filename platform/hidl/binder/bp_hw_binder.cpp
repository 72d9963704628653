#include <transport/Message.h>

#include <map>

#include "hwbinder/BpHwBinder.h"
#include "message_bridge.h"

namespace android {
namespace hardware {

namespace {

// One BpHwBinder per transport object of this process.
struct ProxyCache {
    std::mutex lock;
    std::map<const transport::Object*, std::pair<wp<BpHwBinder>, const BpHwBinder*>> entries;
};

ProxyCache& proxyCache() {
    static ProxyCache* cache = new ProxyCache();  // used until the process ends
    return *cache;
}

}  // namespace

// Tells one HIDL recipient of the transport's death notice.
class BpHwBinder::Obituary : public transport::DeathRecipient {
  public:
    Obituary(const sp<IBinder::DeathRecipient>& recipient, void* cookie, const wp<IBinder>& who)
        : mRecipient(recipient), mCookie(cookie), mWho(who) {}

    void objectDied(const wp<transport::Object>&, void*) override {
        sp<IBinder::DeathRecipient> recipient = mRecipient.promote();
        if (recipient != nullptr) recipient->binderDied(mWho);
    }

    bool matches(const wp<IBinder::DeathRecipient>& recipient, void* cookie) const {
        return mRecipient == recipient && mCookie == cookie;
    }
    const wp<IBinder::DeathRecipient>& recipient() const { return mRecipient; }

  private:
    const wp<IBinder::DeathRecipient> mRecipient;
    void* const mCookie;
    const wp<IBinder> mWho;
};

sp<BpHwBinder> BpHwBinder::forObject(const sp<transport::Object>& object) {
    if (object == nullptr) return nullptr;
    ProxyCache& cache = proxyCache();
    std::lock_guard<std::mutex> lock(cache.lock);
    auto it = cache.entries.find(object.get());
    if (it != cache.entries.end()) {
        sp<BpHwBinder> existing = it->second.first.promote();
        if (existing != nullptr) return existing;
    }
    sp<BpHwBinder> created = new BpHwBinder(object);
    cache.entries[object.get()] = {created, created.get()};
    return created;
}

BpHwBinder::BpHwBinder(const sp<transport::Object>& object) : mObject(object) {}

BpHwBinder::~BpHwBinder() {
    ProxyCache& cache = proxyCache();
    std::lock_guard<std::mutex> lock(cache.lock);
    auto it = cache.entries.find(mObject.get());
    if (it != cache.entries.end() && it->second.second == this) cache.entries.erase(it);
}

status_t BpHwBinder::transact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags,
                              TransactCallback callback) {
    return details::transactParcel(mObject, code, data, reply, flags, callback);
}

status_t BpHwBinder::linkToDeath(const sp<DeathRecipient>& recipient, void* cookie, uint32_t) {
    if (recipient == nullptr) return BAD_VALUE;
    sp<Obituary> obituary = new Obituary(recipient, cookie, this);
    std::lock_guard<std::mutex> lock(mLock);
    status_t err = mObject->linkToDeath(obituary, cookie);
    if (err == OK) mObituaries.push_back(obituary);
    return err;
}

status_t BpHwBinder::unlinkToDeath(const wp<DeathRecipient>& recipient, void* cookie, uint32_t,
                                   wp<DeathRecipient>* outRecipient) {
    std::lock_guard<std::mutex> lock(mLock);
    for (auto it = mObituaries.rbegin(); it != mObituaries.rend(); ++it) {
        if (!(*it)->matches(recipient, cookie)) continue;
        sp<Obituary> obituary = *it;
        mObituaries.erase(std::next(it).base());
        if (outRecipient != nullptr) *outRecipient = obituary->recipient();
        return mObject->unlinkToDeath(obituary);
    }
    return NAME_NOT_FOUND;
}

bool BpHwBinder::isBinderAlive() const { return mObject->isAlive(); }

}  // namespace hardware
}  // namespace android
