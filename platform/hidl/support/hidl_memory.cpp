/*
 * Bundles a native handle with a size and a name, in a layout fixed by asserts because parcel code
 * reaches the members by offset.
 */
#include "hidl/detail/hidl_memory.h"

#include <cstddef>
#include <utility>

namespace android {
namespace hardware {

const size_t hidl_memory::kOffsetOfHandle = offsetof(hidl_memory, mHandle);
const size_t hidl_memory::kOffsetOfName = offsetof(hidl_memory, mName);

hidl_memory::hidl_memory() : mHandle(nullptr), mSize(0), mName("") {
    static_assert(offsetof(hidl_memory, mHandle) == 0, "handle at 0");
    static_assert(offsetof(hidl_memory, mSize) == 16, "size at 16");
    static_assert(offsetof(hidl_memory, mName) == 24, "name at 24");
}

// The handle is only viewed here, so the caller keeps ownership and must keep it alive.
hidl_memory::hidl_memory(const hidl_string& name, const native_handle_t* handle, size_t size)
    : mHandle(handle), mSize(size), mName(name) {}

// An owning handle passes its ownership on; a view stays a view.
hidl_memory::hidl_memory(const hidl_string& name, hidl_handle&& handle, size_t size)
    : mHandle(std::move(handle)), mSize(size), mName(name) {}

// Memberwise copying clones the handle and duplicates the name.
hidl_memory::hidl_memory(const hidl_memory& other) = default;
hidl_memory::hidl_memory(hidl_memory&& other) noexcept = default;
hidl_memory& hidl_memory::operator=(const hidl_memory& other) = default;
hidl_memory& hidl_memory::operator=(hidl_memory&& other) noexcept = default;
hidl_memory::~hidl_memory() = default;

}  // namespace hardware
}  // namespace android
