#pragma once

// The callback the implementation registers with the wrist orientation
// service: hands each reported orientation to the UI-offload library.

#include <fastpane/UiManager.h>
#include <vendor/vantor_quorvel/wristorientation/1.0/IWristOrientationCallback.h>

namespace vendor::wlx::hardware::displayoffload::V2_0::implementation {

namespace wrist = ::vendor::vantor_quorvel::wristorientation::V1_0;

// 1, 2 and 3 pass unchanged; any other value is the default orientation 0.
uint8_t ForwardedOrientation(wrist::Orientation orientation);

class WritstOrientation_cb : public wrist::IWristOrientationCallback {
  public:
    // `manager` is copied now: a callback made before init() drops every change.
    explicit WritstOrientation_cb(::vendor::wlx::hardware::fastpane::UiManager* manager)
        : manager(manager) {}

    ::android::hardware::Return<void> onOrientationChange(wrist::Orientation orientation) override;

  private:
    ::vendor::wlx::hardware::fastpane::UiManager* manager;
};

}  // namespace vendor::wlx::hardware::displayoffload::V2_0::implementation
