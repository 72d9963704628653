#pragma once

// Process-wide tables of the runtime: the stub (Bn) and passthrough (Bs)
// factories that interface libraries register when loaded, under their
// descriptor, and the map of live stubs per implementation.
//
//   getBnConstructorMap().set(IFoo::descriptor, [](void* iface) -> sp<IBinder> {
//       return new BnHwFoo(static_cast<IFoo*>(iface)); });
//   getBsConstructorMap().set(IFoo::descriptor, [](void* iface) -> sp<IBase> {
//       return new BsFoo(static_cast<IFoo*>(iface)); });
//   ~BnHwFoo(): details::gBnMap->eraseIfEqual(_hidl_mImpl.get(), this);

#include <hwbinder/Binder.h>
#include <hwbinder/IBinder.h>

#include <functional>
#include <string>

#include "android/hidl/base/1.0/IBase.h"
#include "hidl/ConcurrentMap.h"

namespace android {
namespace hardware {
namespace details {

using BnConstructorMap = ConcurrentMap<std::string, std::function<sp<IBinder>(void*)>>;
using BsConstructorMap =
    ConcurrentMap<std::string, std::function<sp<::android::hidl::base::V1_0::IBase>(void*)>>;

BnConstructorMap& getBnConstructorMap();
BsConstructorMap& getBsConstructorMap();

// Implementation -> its stub (weak; the stub removes its own entry).
extern DoNotDestruct<ConcurrentMap<const ::android::hidl::base::V1_0::IBase*, wp<BHwBinder>>>
    gBnMap;

}  // namespace details
}  // namespace hardware
}  // namespace android
