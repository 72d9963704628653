#pragma once

// Framebuffer memory from the platform allocator service "ashmem", mapped with
// mapMemory; the memory record itself goes to the client in the reply.

#include <android/hidl/memory/1.0/IMemory.h>
#include <hidl/HidlSupport.h>

#include "framebuffer/FramebufferMemory.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

class HidlFramebufferMemory : public FramebufferMemory {
  public:
    explicit HidlFramebufferMemory(const ::android::hardware::hidl_memory& memory)
        : memory_(memory) {}
    const ::android::hardware::hidl_memory& memory() const { return memory_; }

    size_t Size() const override { return static_cast<size_t>(memory_.size()); }
    uint8_t* Map() override;
    void Update() override;
    void Commit() override;
    void Unmap() override { mapped_.clear(); }

  private:
    ::android::hardware::hidl_memory memory_;
    ::android::sp<::android::hidl::memory::V1_0::IMemory> mapped_;
};

// Looks the allocator service up at each use, as the read-back asks for it.
class AshmemAllocatorSource : public FramebufferAllocatorSource {
  public:
    std::shared_ptr<FramebufferAllocator> GetAllocator() override;
};

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
