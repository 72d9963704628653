#pragma once

// Maps a hidl_memory into this process. Only "ashmem" memory is known: its
// first descriptor is mapped, and must really hold the size the record
// claims. The mapping is released with the IMemory.

#include <android/hidl/memory/1.0/IMemory.h>
#include <hidl/HidlSupport.h>

namespace android {
namespace hardware {

// Null (and an error logged) when the memory cannot be mapped.
sp<::android::hidl::memory::V1_0::IMemory> mapMemory(const hidl_memory& memory);

}  // namespace hardware
}  // namespace android
