#pragma once

// Conversion of the HIDL health records (2.0 and 2.1) into the AIDL ones, for
// components that still deal in the HIDL records. Each returns true.

#include <aidl/android/hardware/health/DiskStats.h>
#include <aidl/android/hardware/health/HealthInfo.h>
#include <aidl/android/hardware/health/StorageInfo.h>
#include <android/hardware/health/2.0/types.h>
#include <android/hardware/health/2.1/types.h>

namespace android::h2a {

// The 16-bit wear figures widened, the version copied; the attribute dropped.
bool translate(const ::android::hardware::health::V2_0::StorageInfo& in,
               ::aidl::android::hardware::health::StorageInfo* out);
// The eleven counters in order; the attribute dropped.
bool translate(const ::android::hardware::health::V2_0::DiskStats& in,
               ::aidl::android::hardware::health::DiskStats* out);
// The embedded 1.0 reading, the average current and both lists (resized to
// the source's). chargerDockOnline and what 2.0 lacks keep what `out` held.
bool translate(const ::android::hardware::health::V2_0::HealthInfo& in,
               ::aidl::android::hardware::health::HealthInfo* out);
// The 2.0 conversion, then the capacity level, time to full and design capacity.
bool translate(const ::android::hardware::health::V2_1::HealthInfo& in,
               ::aidl::android::hardware::health::HealthInfo* out);

}  // namespace android::h2a
