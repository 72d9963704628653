#pragma once

// hidl_memory: 40 bytes on every host. Bytes 0-15 a hidl_handle (the shared
// memory's descriptors), 16-23 the size in bytes, 24-39 a hidl_string name
// ("ashmem" for this system's allocator). Handle and name travel as children.

#include <cstdint>

#include "hidl/detail/hidl_handle.h"
#include "hidl/detail/hidl_string.h"

namespace android {
namespace hardware {

struct hidl_memory {
    hidl_memory();
    // Refers to `handle` without owning it.
    hidl_memory(const hidl_string& name, const native_handle_t* handle, size_t size);
    // Takes the handle over.
    hidl_memory(const hidl_string& name, hidl_handle&& handle, size_t size);

    // Copies clone the handle.
    hidl_memory(const hidl_memory& other);
    hidl_memory(hidl_memory&& other) noexcept;
    hidl_memory& operator=(const hidl_memory& other);
    hidl_memory& operator=(hidl_memory&& other) noexcept;
    ~hidl_memory();

    const native_handle_t* handle() const { return mHandle; }
    const hidl_string& name() const { return mName; }
    uint64_t size() const { return mSize; }
    bool valid() const { return handle() != nullptr; }

    // Places of the children within the 40 bytes.
    static const size_t kOffsetOfHandle;
    static const size_t kOffsetOfName;

  private:
    hidl_handle mHandle;
    uint64_t mSize;
    hidl_string mName;
};

static_assert(sizeof(hidl_memory) == 40, "hidl_memory keeps the 32-bit device layout");
static_assert(alignof(hidl_memory) == 8, "hidl_memory is 8-aligned");

}  // namespace hardware
}  // namespace android
