#pragma once

// What generated code calls besides the Parcel: the embedded-buffer routines
// of the runtime's types and the transport status (hidl/detail/parcel_routines.h),
// the conversions between interfaces and binders, and the death-recipient
// wrapper of proxies.
//
//   writing an interface:  writeInterfaceToParcel(iface.get(), parcel)
//   reading an interface:  readInterfaceFromParcel<IFoo, BpHwFoo>(&iface, parcel)
//   proxy for a cast:      new BpHwFoo(getOrCreateCachedBinder(parent.get()))

#include <hwbinder/IBinder.h>
#include <hwbinder/IInterface.h>

#include "android/hidl/base/1.0/BnHwBase.h"
#include "android/hidl/base/1.0/IBase.h"
#include "hidl/HidlSupport.h"
#include "hidl/HidlTransportUtils.h"
#include "hidl/Status.h"
#include "hidl/detail/parcel_routines.h"
#include "hwbinder/Parcel.h"

namespace android {
namespace hardware {

// The binder standing for `ifacePtr`: a proxy's remote binder, or the stub of
// a local implementation (made once by the stub factory of its descriptor).
sp<IBinder> getOrCreateCachedBinder(::android::hidl::base::V1_0::IBase* ifacePtr);

template <typename IType>
sp<IBinder> toBinder(sp<IType> iface) {
    return getOrCreateCachedBinder(static_cast<::android::hidl::base::V1_0::IBase*>(iface.get()));
}

// The interface a received binder stands for: a new proxy for a remote
// object, the implementation itself for a local one (null when its chain
// lacks IType).
template <typename IType, typename ProxyType, typename StubType>
sp<IType> fromBinder(const sp<IBinder>& binderIface) {
    using ::android::hidl::base::V1_0::BnHwBase;
    using ::android::hidl::base::V1_0::IBase;
    if (binderIface == nullptr) return nullptr;
    BHwBinder* local = binderIface->localBinder();
    if (local == nullptr) return new ProxyType(binderIface);
    auto* stub = dynamic_cast<BnHwBase*>(local);
    if (stub == nullptr) return nullptr;
    sp<IBase> base = stub->getImpl();
    Return<bool> canCast = details::canCastInterface(base.get(), IType::descriptor);
    if (!canCast.isOk() || !canCast) return nullptr;
    return static_cast<IType*>(base.get());
}

// An interface reference as one strong binder item: a proxy's remote binder,
// a local object's stub, or the null binder for null. BAD_TYPE when a local
// object has no stub (its interface library is not loaded).
status_t writeInterfaceToParcel(::android::hidl::base::V1_0::IBase* iface, Parcel* parcel);

// The reference a strong binder item stands for: null for the null binder, a
// new ProxyType for a remote object, the object itself when it lives in this
// process. BAD_TYPE when a local object is not an IType.
template <typename IType, typename ProxyType>
status_t readInterfaceFromParcel(sp<IType>* iface, const Parcel& parcel) {
    sp<IBinder> binder;
    status_t err = parcel.readNullableStrongBinder(&binder);
    if (err != OK) return err;
    *iface = fromBinder<IType, ProxyType, void>(binder);
    return binder != nullptr && *iface == nullptr ? BAD_TYPE : OK;
}

// Wraps a HIDL death recipient for the binder's death notice.
struct hidl_binder_death_recipient : IBinder::DeathRecipient {
    hidl_binder_death_recipient(const sp<hidl_death_recipient>& recipient, uint64_t cookie,
                                const sp<::android::hidl::base::V1_0::IBase>& base);
    void binderDied(const wp<IBinder>& who) override;
    wp<hidl_death_recipient> getRecipient();

  private:
    wp<hidl_death_recipient> mRecipient;
    uint64_t mCookie;
    wp<::android::hidl::base::V1_0::IBase> mBase;
};

}  // namespace hardware
}  // namespace android
