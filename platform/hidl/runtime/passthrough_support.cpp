#include <hidl/HidlTransportUtils.h>
#include <hidl/Static.h>

#include "hidl/HidlPassthroughSupport.h"

namespace android {
namespace hardware {
namespace details {

using ::android::hidl::base::V1_0::IBase;

sp<IBase> wrapPassthroughInternal(const sp<IBase>& iface) {
    if (iface == nullptr || iface->isRemote()) return iface;
    std::string descriptor = getDescriptor(iface.get());
    auto factory = getBsConstructorMap().get(descriptor, nullptr);
    if (!factory) return nullptr;
    return factory(static_cast<void*>(iface.get()));
}

}  // namespace details
}  // namespace hardware
}  // namespace android
