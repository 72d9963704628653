#pragma once

// Copies the bytes of a client's shared memory: maps its first descriptor
// read-only for the memory's size, copies, unmaps.

#include <hidl/HidlSupport.h>

#include <cstdint>
#include <vector>

namespace vendor::wlx::hardware::displayoffload::V2_0::implementation {

enum class CopyResult {
    kCopied,
    // The handle holds no descriptor.
    kBadHandle,
    // The descriptor cannot be mapped for the size given, or is smaller.
    kMapFailed,
};

CopyResult CopySharedMemory(const ::android::hardware::hidl_memory& memory,
                            std::vector<uint8_t>* bytes);

}  // namespace vendor::wlx::hardware::displayoffload::V2_0::implementation
