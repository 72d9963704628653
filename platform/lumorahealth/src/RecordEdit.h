#pragma once

// Where the testing build changes a record: the update steps that take it by
// pointer (1 DeviceHealth::update, 4 ChargerDetect::onlineUpdate,
// 5 Chargevane::update). The library itself leaves every record unchanged.

#include <aidl/android/hardware/health/HealthInfo.h>

namespace hardware::vantor::lumora::health::internal {

void EditRecord(int step, ::aidl::android::hardware::health::HealthInfo* info);

}  // namespace hardware::vantor::lumora::health::internal
