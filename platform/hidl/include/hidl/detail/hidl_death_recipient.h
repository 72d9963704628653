#pragma once

// Told when the process serving an interface dies (through IBase::linkToDeath).

#include <utils/RefBase.h>

#include <cstdint>

namespace android {
namespace hidl {
namespace base {
namespace V1_0 {
struct IBase;
}
}  // namespace base
}  // namespace hidl

namespace hardware {

struct hidl_death_recipient : public virtual RefBase {
    virtual void serviceDied(uint64_t cookie,
                             const wp<::android::hidl::base::V1_0::IBase>& who) = 0;
};

}  // namespace hardware
}  // namespace android
