#pragma once

// Shared steps of the IBase marshallers and handlers.

#include <hidl/HidlBinderSupport.h>
#include <hwbinder/IInterface.h>
#include <hwbinder/Parcel.h>

#include <functional>

namespace android {
namespace hidl {
namespace base {
namespace V1_0 {
namespace detail {

using ::android::hardware::Parcel;
using ::android::hardware::Return;

using Writer = std::function<status_t(Parcel&)>;
using Reader = std::function<status_t(const Parcel&)>;

// One client call of an IBase operation: token, arguments, transaction, then
// (two-way) the transport status and the results, read while the reply lives.
Return<void> callBase(::android::hardware::IInterface* self, uint32_t code, const char* method,
                      bool oneway, const Writer& write, const Reader& read);

status_t writeStringVector(const ::android::hardware::hidl_vec<::android::hardware::hidl_string>& v,
                           Parcel* parcel);
status_t readStringVector(
    const Parcel& parcel,
    const ::android::hardware::hidl_vec<::android::hardware::hidl_string>** v);

}  // namespace detail
}  // namespace V1_0
}  // namespace base
}  // namespace hidl
}  // namespace android
