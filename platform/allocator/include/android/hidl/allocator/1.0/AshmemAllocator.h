#pragma once

// The "ashmem" allocator: each allocation is a fresh memfd of the asked size
// (sealed against shrinking, so no mapper can be cut short), handed out as a
// hidl_memory named "ashmem" with one descriptor.

#include <android/hidl/allocator/1.0/IAllocator.h>

namespace android {
namespace hidl {
namespace allocator {
namespace V1_0 {
namespace implementation {

class AshmemAllocator : public IAllocator {
  public:
    ::android::hardware::Return<void> allocate(uint64_t size, allocate_cb _hidl_cb) override;
    ::android::hardware::Return<void> batchAllocate(uint64_t size, uint64_t count,
                                                    batchAllocate_cb _hidl_cb) override;
};

}  // namespace implementation
}  // namespace V1_0
}  // namespace allocator
}  // namespace hidl
}  // namespace android
