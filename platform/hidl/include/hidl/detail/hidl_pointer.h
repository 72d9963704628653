#pragma once

// An 8-byte pointer slot. HIDL records keep the 32-bit device layout on every
// host: a pointer always takes 8 bytes, whatever sizeof(void*) is.

#include <cstddef>
#include <cstdint>

namespace android {
namespace hardware {
namespace details {

template <typename T>
union hidl_pointer {
    hidl_pointer() : _pad(0) {}
    hidl_pointer(T* ptr) : hidl_pointer() { mPointer = ptr; }  // NOLINT: implicit by design
    hidl_pointer(const hidl_pointer<T>& other) : hidl_pointer() { mPointer = other.mPointer; }
    hidl_pointer& operator=(const hidl_pointer<T>& other) {
        _pad = 0;
        mPointer = other.mPointer;
        return *this;
    }
    hidl_pointer& operator=(T* ptr) {
        _pad = 0;
        mPointer = ptr;
        return *this;
    }

    operator T*() const { return mPointer; }
    T* get() const { return mPointer; }
    T* operator->() const { return mPointer; }
    T& operator[](size_t index) const { return mPointer[index]; }

  private:
    T* mPointer;
    uint64_t _pad;
};

static_assert(sizeof(hidl_pointer<char>) == 8, "pointer slots take 8 bytes");

}  // namespace details
}  // namespace hardware
}  // namespace android
