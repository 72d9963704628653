#pragma once

// Framebuffer memory on the heap, for tests of the read-back without the
// platform allocator.

#include <vector>

#include "framebuffer/FramebufferMemory.h"

namespace vendor::vantor_quorvel::displayoffload::implementation::testing {

class VectorMemory : public FramebufferMemory {
  public:
    explicit VectorMemory(size_t size, bool mappable) : bytes(size, 0xEE), mappable_(mappable) {}
    size_t Size() const override { return bytes.size(); }
    uint8_t* Map() override { return mappable_ ? bytes.data() : nullptr; }
    void Update() override { ++updates; }
    void Commit() override { ++commits; }
    void Unmap() override {}
    std::vector<uint8_t> bytes;
    int updates = 0;
    int commits = 0;

  private:
    bool mappable_;
};

class VectorAllocator : public FramebufferAllocator, public FramebufferAllocatorSource {
  public:
    std::unique_ptr<FramebufferMemory> Allocate(size_t size) override {
        allocations.push_back(size);
        if (failAllocation) return nullptr;
        return std::make_unique<VectorMemory>(size, !failMapping);
    }
    std::shared_ptr<FramebufferAllocator> GetAllocator() override {
        if (absent) return nullptr;
        return std::shared_ptr<FramebufferAllocator>(this, [](FramebufferAllocator*) {});
    }
    bool absent = false;
    bool failAllocation = false;
    bool failMapping = false;
    std::vector<size_t> allocations;
};

}  // namespace vendor::vantor_quorvel::displayoffload::implementation::testing
