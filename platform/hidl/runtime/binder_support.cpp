#define LOG_TAG "HidlBinderSupport"

#include <hidl/Static.h>
#include <log/log.h>

#include "hidl/HidlBinderSupport.h"

namespace android {
namespace hardware {

using ::android::hidl::base::V1_0::IBase;

sp<IBinder> getOrCreateCachedBinder(IBase* ifacePtr) {
    if (ifacePtr == nullptr) return nullptr;
    if (ifacePtr->isRemote()) {
        auto* proxy = dynamic_cast<BpHwRefBase*>(ifacePtr);
        return proxy != nullptr ? proxy->remote() : nullptr;
    }
    std::string descriptor = details::getDescriptor(ifacePtr);
    if (descriptor.empty()) return nullptr;

    auto lock = details::gBnMap->lock();
    sp<BHwBinder> stub = details::gBnMap->getLocked(ifacePtr, nullptr).promote();
    if (stub == nullptr) {
        auto factory = details::getBnConstructorMap().get(descriptor, nullptr);
        if (!factory) {
            ALOGE("No stub for %s: its interface library is not loaded", descriptor.c_str());
            return nullptr;
        }
        sp<IBinder> binder = factory(static_cast<void*>(ifacePtr));
        stub = binder != nullptr ? binder->localBinder() : nullptr;
        if (stub == nullptr) return nullptr;
        details::gBnMap->setLocked(ifacePtr, stub);
    }
    return stub;
}

status_t writeInterfaceToParcel(IBase* iface, Parcel* parcel) {
    if (iface == nullptr) return parcel->writeStrongBinder(nullptr);
    sp<IBinder> binder = getOrCreateCachedBinder(iface);
    if (binder == nullptr) return BAD_TYPE;
    return parcel->writeStrongBinder(binder);
}

hidl_binder_death_recipient::hidl_binder_death_recipient(const sp<hidl_death_recipient>& recipient,
                                                         uint64_t cookie, const sp<IBase>& base)
    : mRecipient(recipient), mCookie(cookie), mBase(base) {}

void hidl_binder_death_recipient::binderDied(const wp<IBinder>&) {
    sp<hidl_death_recipient> recipient = mRecipient.promote();
    if (recipient != nullptr) recipient->serviceDied(mCookie, mBase);
}

wp<hidl_death_recipient> hidl_binder_death_recipient::getRecipient() { return mRecipient; }

}  // namespace hardware
}  // namespace android
