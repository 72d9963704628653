#pragma once

// Base stub of every HIDL interface: serves the reserved IBase transactions
// and holds the implementation. Generated stubs derive from it, and their
// handlers reach the implementation through getImpl() (cast to their
// interface), so a later version's stub can reuse an earlier version's
// handlers.

#include <hidl/HidlInternal.h>
#include <hwbinder/Binder.h>

#include <string>

#include "android/hidl/base/1.0/IBase.h"

namespace android {
namespace hidl {
namespace base {
namespace V1_0 {

struct BnHwBase : public ::android::hardware::BHwBinder,
                  public ::android::hardware::details::HidlInstrumentor {
    explicit BnHwBase(const ::android::sp<IBase>& _hidl_impl);
    BnHwBase(const ::android::sp<IBase>& _hidl_impl, const std::string& HidlInstrumentor_package,
             const std::string& HidlInstrumentor_interface);
    ~BnHwBase() override;

    ::android::status_t onTransact(uint32_t _hidl_code,
                                   const ::android::hardware::Parcel& _hidl_data,
                                   ::android::hardware::Parcel* _hidl_reply,
                                   uint32_t _hidl_flags = 0,
                                   TransactCallback _hidl_cb = nullptr) override;

    using Pure = IBase;
    const ::android::sp<IBase>& getImpl() const { return _hidl_mImpl; }

    // Answered by the stub itself, not the implementation.
    ::android::hardware::Return<void> ping();
    ::android::hardware::Return<void> getDebugInfo(IBase::getDebugInfo_cb _hidl_cb);

  private:
    ::android::sp<IBase> _hidl_mImpl;
};

}  // namespace V1_0
}  // namespace base
}  // namespace hidl
}  // namespace android
