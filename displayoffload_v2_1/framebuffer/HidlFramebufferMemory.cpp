/*
 * Backs framebuffer memory with HIDL shared memory. The source looks up the service and wraps it
 * in an allocator, whose blocks stay unmapped until Map is called; Update and Commit then act on
 * that mapping and do nothing without one.
 */
#include "framebuffer/HidlFramebufferMemory.h"

#include <android/hidl/allocator/1.0/IAllocator.h>
#include <hidlmemory/mapping.h>

namespace vendor::vantor_quorvel::displayoffload::implementation {
namespace {

using ::android::sp;
using ::android::hardware::hidl_memory;
using ::android::hidl::allocator::V1_0::IAllocator;

class AshmemAllocator : public FramebufferAllocator {
  public:
    explicit AshmemAllocator(sp<IAllocator> service) : service_(std::move(service)) {}

    std::unique_ptr<FramebufferMemory> Allocate(size_t size) override {
        std::unique_ptr<FramebufferMemory> block;
        // The lambda fills block by reference during the synchronous call; a refused request or a
        // null handle leaves it null.
        auto ret = service_->allocate(size, [&](bool success, const hidl_memory& memory) {
            if (success && memory.handle() != nullptr) {
                block = std::make_unique<HidlFramebufferMemory>(memory);
            }
        });
        // A transport error voids the result even if the callback ran.
        if (!ret.isOk()) block.reset();
        return block;
    }

  private:
    sp<IAllocator> service_;
};

}  // namespace

uint8_t* HidlFramebufferMemory::Map() {
    // mapped_ holds the mapping, so the returned pointer is good only until Unmap or another Map.
    mapped_ = ::android::hardware::mapMemory(memory_);
    if (mapped_ == nullptr) return nullptr;
    return static_cast<uint8_t*>(static_cast<void*>(mapped_->getPointer()));
}

void HidlFramebufferMemory::Update() {
    if (mapped_ != nullptr) mapped_->update();
}

void HidlFramebufferMemory::Commit() {
    if (mapped_ != nullptr) mapped_->commit();
}

std::shared_ptr<FramebufferAllocator> AshmemAllocatorSource::GetAllocator() {
    sp<IAllocator> service = IAllocator::tryGetService("ashmem");
    if (service == nullptr) return nullptr;
    return std::make_shared<AshmemAllocator>(service);
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
