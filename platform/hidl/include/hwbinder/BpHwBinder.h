#pragma once

// BpHwBinder: a HIDL binder object of another process. One per transport
// object in this process, so equal references compare equal.

#include <transport/Object.h>

#include <mutex>
#include <vector>

#include "hwbinder/IBinder.h"
#include "hwbinder/Parcel.h"

namespace android {
namespace hardware {

class BpHwBinder : public IBinder {
  public:
    // The BpHwBinder of `object` (the same one while it lives).
    static sp<BpHwBinder> forObject(const sp<transport::Object>& object);

    status_t transact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags = 0,
                      TransactCallback callback = nullptr) override;
    // `recipient` is told once (on a pool thread) when the owner dies; it is
    // held weakly.
    status_t linkToDeath(const sp<DeathRecipient>& recipient, void* cookie = nullptr,
                         uint32_t flags = 0) override;
    status_t unlinkToDeath(const wp<DeathRecipient>& recipient, void* cookie = nullptr,
                           uint32_t flags = 0, wp<DeathRecipient>* outRecipient = nullptr) override;
    bool isBinderAlive() const override;
    BpHwBinder* remoteBinder() override { return this; }

    const sp<transport::Object>& object() const { return mObject; }

  protected:
    ~BpHwBinder() override;

  private:
    class Obituary;
    explicit BpHwBinder(const sp<transport::Object>& object);

    const sp<transport::Object> mObject;
    std::mutex mLock;
    std::vector<sp<Obituary>> mObituaries;
};

}  // namespace hardware
}  // namespace android
