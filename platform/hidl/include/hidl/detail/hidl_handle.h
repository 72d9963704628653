#pragma once

// hidl_handle: 16 bytes on every host. Bytes 0-7 the pointer slot of a
// native_handle_t, byte 8 the owns flag, 9-15 padding. The native handle
// (its descriptors and integers) travels as a child object of the record.

#include <cutils/native_handle.h>

#include <cstdint>

#include "hidl/detail/hidl_pointer.h"

namespace android {
namespace hardware {

namespace details {
struct hidl_handle_access;
}

struct hidl_handle {
    hidl_handle();
    ~hidl_handle();

    // Refers to `handle` without owning it.
    hidl_handle(const native_handle_t* handle);  // NOLINT: implicit by design
    // Copies clone the native handle (duplicated descriptors) and own the clone.
    hidl_handle(const hidl_handle& other);
    hidl_handle(hidl_handle&& other) noexcept;

    hidl_handle& operator=(const hidl_handle& other);
    hidl_handle& operator=(const native_handle_t* handle);
    hidl_handle& operator=(hidl_handle&& other) noexcept;

    // With shouldOwn the handle is closed and deleted with this object.
    void setTo(native_handle_t* handle, bool shouldOwn = false);

    const native_handle_t* operator->() const;
    operator const native_handle_t*() const;  // NOLINT
    const native_handle_t* getNativeHandle() const;

    static const size_t kOffsetOfNativeHandle;

  private:
    friend struct details::hidl_handle_access;

    void freeHandle();

    details::hidl_pointer<const native_handle_t> mHandle;
    bool mOwnsHandle;
    uint8_t mPad[7];
};

static_assert(sizeof(hidl_handle) == 16, "hidl_handle keeps the 32-bit device layout");
static_assert(alignof(hidl_handle) == 8, "hidl_handle is 8-aligned");

}  // namespace hardware
}  // namespace android
