#pragma once

// BHwBinder: a HIDL binder object served by this process. It stands on the
// wire as a transport object (created when first needed, kept alive by the
// transport's references, which in turn keep this binder alive).

#include <transport/Object.h>
#include <utils/Mutex.h>

#include <atomic>
#include <mutex>

#include "hwbinder/IBinder.h"
#include "hwbinder/Parcel.h"

namespace android {
namespace hardware {

class BHwBinder;
namespace details {
// The BHwBinder that `object` stands for, or null when it is not one of ours.
sp<BHwBinder> localBinderOf(const sp<transport::Object>& object);
}  // namespace details

class BHwBinder : public IBinder {
  public:
    BHwBinder();

    // In-process calls take the transport's direct path.
    status_t transact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags = 0,
                      TransactCallback callback = nullptr) final;
    status_t linkToDeath(const sp<DeathRecipient>& recipient, void* cookie = nullptr,
                         uint32_t flags = 0) final;
    status_t unlinkToDeath(const wp<DeathRecipient>& recipient, void* cookie = nullptr,
                           uint32_t flags = 0, wp<DeathRecipient>* outRecipient = nullptr) final;
    bool isBinderAlive() const final { return true; }
    BHwBinder* localBinder() final { return this; }

    // Kept for the platform's interface; the host does not schedule by them.
    void setMinSchedulerPolicy(int policy, int priority);
    int getMinSchedulerPolicy() const { return mSchedPolicy.load(); }
    int getMinSchedulerPriority() const { return mSchedPriority.load(); }
    void setRequestingSid(bool requestingSid) { mRequestingSid.store(requestingSid); }
    bool isRequestingSid() const { return mRequestingSid.load(); }

    // The transport object that stands for this binder.
    sp<transport::Object> transportObject();

  protected:
    ~BHwBinder() override;

    // Serves one call. For two-way calls either hand the finished reply to
    // `callback` (at most once) or return OK without calling it, and the
    // reply is sent as written. A non-OK result reaches the caller's transact.
    virtual status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                uint32_t flags = 0, TransactCallback callback = nullptr);

  private:
    friend sp<BHwBinder> details::localBinderOf(const sp<transport::Object>& object);
    class Adapter;
    std::mutex mAdapterLock;
    wp<Adapter> mAdapter;
    std::atomic<int> mSchedPolicy{0};
    std::atomic<int> mSchedPriority{0};
    std::atomic<bool> mRequestingSid{false};
};

}  // namespace hardware
}  // namespace android
