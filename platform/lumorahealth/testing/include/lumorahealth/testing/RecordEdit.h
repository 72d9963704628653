#pragma once

// The testing build of the health support library stand-in: a step that
// takes the record by pointer can be made to change it, as the real library
// may.

#include <aidl/android/hardware/health/HealthInfo.h>

#include <functional>

namespace hardware::vantor::lumora::health::testing {

// The steps by their place in the device's update pass.
enum class PointerStep {
    kDeviceHealthUpdate = 1,
    kChargerDetectOnlineUpdate = 4,
    kChargevaneUpdate = 5,
};

using RecordEdit = std::function<void(::aidl::android::hardware::health::HealthInfo*)>;

// From now on `edit` changes the record at `step`, after the step journaled
// what it was given. An empty edit removes it.
void SetRecordEdit(PointerStep step, RecordEdit edit);
// Removes every edit.
void ClearRecordEdits();

}  // namespace hardware::vantor::lumora::health::testing
