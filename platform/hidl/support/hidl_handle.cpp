/*
 * Wraps a native_handle_t pointer with a flag telling whether this object owns it. An owner closes
 * and deletes the handle when it is replaced or destroyed, while a view leaves it alone. The copy
 * and move constructors reuse assignment, which calls freeHandle before taking a new pointer.
 */
#include "hidl/detail/hidl_handle.h"

#include <cstddef>
#include <utility>

namespace android {
namespace hardware {

const size_t hidl_handle::kOffsetOfNativeHandle = offsetof(hidl_handle, mHandle);

// Parcel code finds the pointer by its offset, so the asserts pin the layout.
hidl_handle::hidl_handle() : mHandle(nullptr), mOwnsHandle(false), mPad{} {
    static_assert(offsetof(hidl_handle, mHandle) == 0, "pointer slot at 0");
    static_assert(offsetof(hidl_handle, mOwnsHandle) == 8, "owns flag at 8");
}

hidl_handle::~hidl_handle() { freeHandle(); }

hidl_handle::hidl_handle(const native_handle_t* handle) : hidl_handle() { mHandle = handle; }

// The default constructor must run first: assignment calls freeHandle, which would otherwise read
// unset members.
hidl_handle::hidl_handle(const hidl_handle& other) : hidl_handle() { *this = other; }

hidl_handle::hidl_handle(hidl_handle&& other) noexcept : hidl_handle() { *this = std::move(other); }

hidl_handle& hidl_handle::operator=(const hidl_handle& other) {
    if (this == &other) return *this;
    freeHandle();
    if (other.mHandle != nullptr) {
        // The clone duplicates the descriptors, so each object can close its own. If cloning
        // fails, this handle ends up null and unowned.
        mHandle = native_handle_clone(other.mHandle);
        mOwnsHandle = mHandle != nullptr;
    }
    return *this;
}

hidl_handle& hidl_handle::operator=(const native_handle_t* handle) {
    freeHandle();
    mHandle = handle;
    mOwnsHandle = false;
    return *this;
}

hidl_handle& hidl_handle::operator=(hidl_handle&& other) noexcept {
    if (this == &other) return *this;
    freeHandle();
    if (other.mOwnsHandle || other.mHandle == nullptr) {
        mHandle = other.mHandle;
        mOwnsHandle = other.mOwnsHandle;
        other.mHandle = nullptr;
        other.mOwnsHandle = false;
    } else {
        // Moving from a non-owning view keeps it a view.
        mHandle = other.mHandle;
        mOwnsHandle = false;
    }
    return *this;
}

void hidl_handle::setTo(native_handle_t* handle, bool shouldOwn) {
    freeHandle();
    mHandle = handle;
    mOwnsHandle = shouldOwn && handle != nullptr;
}

const native_handle_t* hidl_handle::operator->() const { return mHandle; }
hidl_handle::operator const native_handle_t*() const { return mHandle; }
const native_handle_t* hidl_handle::getNativeHandle() const { return mHandle; }

void hidl_handle::freeHandle() {
    if (mOwnsHandle && mHandle != nullptr) {
        native_handle_t* handle = const_cast<native_handle_t*>(mHandle.get());
        // Closing reads the descriptors out of the handle, so it must come before the delete that
        // frees the structure.
        native_handle_close(handle);
        native_handle_delete(handle);
    }
    mHandle = nullptr;
    mOwnsHandle = false;
}

}  // namespace hardware
}  // namespace android
