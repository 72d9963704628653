#pragma once

// Shared memory that a framebuffer read-back fills. The service's memory comes
// from the platform allocator service "ashmem"; these interfaces keep the
// packet assembly apart from where the memory comes from.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vendor::vantor_quorvel::displayoffload::implementation {

class FramebufferMemory {
  public:
    virtual ~FramebufferMemory() = default;
    virtual size_t Size() const = 0;
    // Maps the block into the process; nullptr when that fails. The mapping
    // lasts until Unmap() or destruction.
    virtual uint8_t* Map() = 0;
    virtual void Update() = 0;
    virtual void Commit() = 0;
    virtual void Unmap() = 0;
};

class FramebufferAllocator {
  public:
    virtual ~FramebufferAllocator() = default;
    // A block of `size` bytes; nullptr when the allocation failed.
    virtual std::unique_ptr<FramebufferMemory> Allocate(size_t size) = 0;
};

class FramebufferAllocatorSource {
  public:
    virtual ~FramebufferAllocatorSource() = default;
    // The allocator service, or nullptr when there is none.
    virtual std::shared_ptr<FramebufferAllocator> GetAllocator() = 0;
};

struct FramebufferBitmap {
    static constexpr uint32_t kFormatRgba8888 = 1;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t rowBytes = 0;
    uint32_t format = 0;
    std::unique_ptr<FramebufferMemory> memory;
};

// Turns the MCU's blue, green, red, x elements into red, green, blue, 0xFF in
// place, for every complete 4-byte element of `size` bytes. Uses byte
// shuffles where the CPU has them (SSSE3), else the plain loop.
void SwapRedBlueOpaque(uint8_t* data, size_t size);

// The two ways of the swap, for tests and benchmarks: kVector falls back to
// kPlain on a CPU without the shuffles (see SwapRedBlueVectorPathAvailable).
enum class SwapPath { kPlain, kVector };
void SwapRedBlueOpaqueWith(SwapPath path, uint8_t* data, size_t size);
bool SwapRedBlueVectorPathAvailable();

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
