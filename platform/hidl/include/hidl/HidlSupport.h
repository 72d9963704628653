#pragma once

// The HIDL data types. Every record type keeps the 32-bit device layout on this
// host (hidl_string and hidl_vec 16 bytes, hidl_handle 16, hidl_memory 40), so
// a record's bytes are its wire bytes.

#include <utils/Errors.h>

#include "hidl/detail/hidl_array.h"
#include "hidl/detail/hidl_death_recipient.h"
#include "hidl/detail/hidl_handle.h"
#include "hidl/detail/hidl_memory.h"
#include "hidl/detail/hidl_pointer.h"
#include "hidl/detail/hidl_string.h"
#include "hidl/detail/hidl_vec.h"
#include "hidl/detail/safe_union.h"

namespace android {
namespace hardware {

// Version of an interface package, as in "@1.0".
struct hidl_version {
    constexpr hidl_version(uint16_t major, uint16_t minor) : mMajor(major), mMinor(minor) {}
    constexpr uint16_t get_major() const { return mMajor; }
    constexpr uint16_t get_minor() const { return mMinor; }
    bool operator==(const hidl_version& o) const {
        return mMajor == o.mMajor && mMinor == o.mMinor;
    }

  private:
    uint16_t mMajor;
    uint16_t mMinor;
};

inline constexpr hidl_version make_hidl_version(uint16_t major, uint16_t minor) {
    return hidl_version(major, minor);
}

}  // namespace hardware
}  // namespace android
