#pragma once

// A HIDL binder object: BHwBinder (served in this process) or BpHwBinder (a
// reference to an object of another process). Both sit on the transport's
// objects; IBinder carries HIDL parcels.

#include <utils/Errors.h>
#include <utils/RefBase.h>
#include <utils/StrongPointer.h>

#include <cstdint>
#include <functional>

namespace android {
namespace hardware {

class BHwBinder;
class BpHwBinder;
class Parcel;

class IBinder : public virtual RefBase {
  public:
    enum : uint32_t {
        FIRST_CALL_TRANSACTION = 0x00000001,
        LAST_CALL_TRANSACTION = 0x0effffff,
        FLAG_ONEWAY = 0x00000001,
        // Reserved codes of the IBase operations: 0x0f and three letters.
        HIDL_INTERFACE_CHAIN_TRANSACTION = 0x0f43484e,          // "\x0fCHN"
        HIDL_DEBUG_TRANSACTION = 0x0f444247,                    // "\x0fDBG"
        HIDL_INTERFACE_DESCRIPTOR_TRANSACTION = 0x0f445343,     // "\x0fDSC"
        HIDL_HASH_CHAIN_TRANSACTION = 0x0f485348,               // "\x0fHSH"
        HIDL_SET_HAL_INSTRUMENTATION_TRANSACTION = 0x0f494e54,  // "\x0fINT"
        HIDL_PING_TRANSACTION = 0x0f504e47,                     // "\x0fPNG"
        HIDL_GET_REF_INFO_TRANSACTION = 0x0f524946,             // "\x0fRIF"
        HIDL_SYSPROPS_CHANGED_TRANSACTION = 0x0f535953,         // "\x0fSYS"
    };

    // Receives the reply once it has arrived, before the reply is released.
    using TransactCallback = std::function<void(Parcel&)>;

    class DeathRecipient : public virtual RefBase {
      public:
        virtual void binderDied(const wp<IBinder>& who) = 0;
    };

    // Sends `data` (consumed by the call) and, for two-way calls, fills
    // `reply` and hands it to `callback`.
    virtual status_t transact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags = 0,
                              TransactCallback callback = nullptr) = 0;

    // Remote objects only; local ones answer INVALID_OPERATION.
    virtual status_t linkToDeath(const sp<DeathRecipient>& recipient, void* cookie = nullptr,
                                 uint32_t flags = 0) = 0;
    virtual status_t unlinkToDeath(const wp<DeathRecipient>& recipient, void* cookie = nullptr,
                                   uint32_t flags = 0,
                                   wp<DeathRecipient>* outRecipient = nullptr) = 0;

    virtual bool isBinderAlive() const = 0;

    virtual BHwBinder* localBinder() { return nullptr; }
    virtual BpHwBinder* remoteBinder() { return nullptr; }

  protected:
    ~IBinder() override = default;
};

}  // namespace hardware
}  // namespace android
