#pragma once

namespace vendor::vantor_quorvel::wristorientation::V1_0::implementation {

// Serves one WristOrientation as instance "default" on this thread until the
// thread pool returns: exit status 0, or 1 when it cannot register.
int RunWristOrientationService();

}  // namespace vendor::vantor_quorvel::wristorientation::V1_0::implementation
