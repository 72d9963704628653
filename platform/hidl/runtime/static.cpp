#include "hidl/Static.h"

namespace android {
namespace hardware {
namespace details {

// Function-local, so that other libraries' load-time registration (which may
// run before this library's static objects are built) finds them ready.
BnConstructorMap& getBnConstructorMap() {
    static BnConstructorMap* map = new BnConstructorMap();
    return *map;
}

BsConstructorMap& getBsConstructorMap() {
    static BsConstructorMap* map = new BsConstructorMap();
    return *map;
}

DoNotDestruct<ConcurrentMap<const ::android::hidl::base::V1_0::IBase*, wp<BHwBinder>>> gBnMap;

}  // namespace details
}  // namespace hardware
}  // namespace android
