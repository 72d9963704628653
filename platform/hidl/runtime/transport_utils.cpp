// Asks an interface about its own type: whether its chain of descriptors contains a given one, and
// what its own descriptor is. Both queries are calls that can fail, and their callbacks fill a
// local variable.
#define LOG_TAG "HidlTransportUtils"

#include <log/log.h>

#include <cstring>

#include "hidl/HidlTransportUtils.h"

namespace android {
namespace hardware {
namespace details {

using ::android::hidl::base::V1_0::IBase;

Return<bool> canCastInterface(IBase* interface, const char* castTo, bool emitError) {
    if (interface == nullptr || castTo == nullptr) return false;
    if (strcmp(castTo, IBase::descriptor) == 0) return true;  // every interface is an IBase
    bool canCast = false;
    Return<void> ret = interface->interfaceChain([&](const hidl_vec<hidl_string>& chain) {
        for (const hidl_string& descriptor : chain) {
            if (descriptor == castTo) {
                canCast = true;
                return;
            }
        }
    });
    if (!ret.isOk()) {
        if (emitError) {
            ALOGE("canCastInterface: interfaceChain returns %s", ret.description().c_str());
        }
        // A failed call is passed on as a failed Return, so the caller can tell it from a plain
        // false; emitError affects only the log.
        return ret.status();
    }
    return canCast;
}

std::string getDescriptor(IBase* interface) {
    if (interface == nullptr) return "";
    std::string descriptor;
    Return<void> ret =
        interface->interfaceDescriptor([&](const hidl_string& d) { descriptor = std::string(d); });
    // A failed call and a null interface both give an empty string.
    return ret.isOk() ? descriptor : "";
}

}  // namespace details
}  // namespace hardware
}  // namespace android
