#pragma once

// The wrist orientation service object: keeps the last orientation set and
// tells every registered callback of each new one, in registration order.

#include <vendor/vantor_quorvel/wristorientation/1.0/IWristOrientation.h>

#include <atomic>
#include <list>
#include <mutex>

namespace vendor::vantor_quorvel::wristorientation::V1_0::implementation {

using ::android::sp;
using ::android::hardware::Return;

class WristOrientation : public IWristOrientation {
  public:
    // Appends `callback` (again, if it is there already); null is not kept.
    Return<void> registerCallback(const sp<IWristOrientationCallback>& callback) override;
    // Removes the first entry that is the same object as `callback`.
    Return<void> unregisterCallback(const sp<IWristOrientationCallback>& callback) override;
    // The last value set (0 before the first); does not wait for a delivery pass.
    Return<Orientation> getOrientation() override;
    // Stores the value and delivers it to every callback before returning;
    // a callback whose process has gone is skipped, and stays registered.
    Return<void> setOrientation(Orientation orientation) override;

  private:
    // Held for each whole registration, removal and delivery pass. Recursive:
    // a callback that calls back into the service from its onOrientationChange
    // is served on the thread that is delivering to it.
    std::recursive_mutex lock;
    std::atomic<uint8_t> currentOrientation{0};
    std::list<sp<IWristOrientationCallback>> callbacks;
};

}  // namespace vendor::vantor_quorvel::wristorientation::V1_0::implementation
