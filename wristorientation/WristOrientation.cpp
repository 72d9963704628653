/*
 * Implements the service on a callback list guarded by a recursive mutex and an atomic current
 * value that is read without it. A new orientation is stored first and then delivered
 * synchronously, on the caller's thread.
 */
#include "WristOrientation.h"

#include <android-base/logging.h>
#include <hidl/HidlTransportSupport.h>

#include <vector>

namespace vendor::vantor_quorvel::wristorientation::V1_0::implementation {

Return<void> WristOrientation::registerCallback(const sp<IWristOrientationCallback>& callback) {
    // Delivery calls the entries without a null check, so null must never enter the list.
    if (callback == nullptr) return {};
    std::lock_guard<std::recursive_mutex> guard(lock);
    callbacks.push_back(callback);
    return {};
}

Return<void> WristOrientation::unregisterCallback(const sp<IWristOrientationCallback>& callback) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    for (auto it = callbacks.begin(); it != callbacks.end(); ++it) {
        if (::android::hardware::interfacesEqual(*it, callback)) {
            // The erase invalidates `it`, so the loop has to stop here. A callback registered
            // twice keeps its second entry.
            callbacks.erase(it);
            break;
        }
    }
    return {};
}

Return<Orientation> WristOrientation::getOrientation() {
    return static_cast<Orientation>(currentOrientation.load());
}

Return<void> WristOrientation::setOrientation(Orientation orientation) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    // Stored before the pass, so a callback that asks for the orientation during its delivery gets
    // the new value.
    currentOrientation.store(static_cast<uint8_t>(orientation));
    // The pass walks a copy, so a callback that registers or unregisters from
    // inside its delivery changes the list without upsetting the walk.
    const std::vector<sp<IWristOrientationCallback>> pass(callbacks.begin(), callbacks.end());
    // A callback unregistered during the pass is still called if its turn has not come, as the
    // copy holds a reference to it.
    for (const sp<IWristOrientationCallback>& callback : pass) {
        Return<void> delivered = callback->onOrientationChange(orientation);
        if (!delivered.isOk()) {
            LOG(WARNING) << "Failed to deliver wrist orientation " << static_cast<int>(orientation)
                         << ": " << delivered.description();
        }
    }
    return {};
}

}  // namespace vendor::vantor_quorvel::wristorientation::V1_0::implementation
