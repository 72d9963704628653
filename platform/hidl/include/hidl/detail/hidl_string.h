#pragma once

// hidl_string: 16 bytes on every host. Bytes 0-7 pointer slot, 8-11 length
// without the terminating zero, 12 owns-buffer flag, 13-15 padding. The
// characters travel as a child buffer of length + 1 bytes ending in a zero.

#include <utils/Errors.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "hidl/detail/hidl_pointer.h"

namespace android {
namespace hardware {

class Parcel;

struct hidl_string {
    hidl_string();
    ~hidl_string();

    hidl_string(const hidl_string& other);
    hidl_string(const char* s);  // NOLINT: implicit like std::string
    hidl_string(const char* s, size_t length);
    hidl_string(const std::string& s);  // NOLINT
    hidl_string(hidl_string&& other) noexcept;

    hidl_string& operator=(const hidl_string& other);
    hidl_string& operator=(const char* s);
    hidl_string& operator=(const std::string& s);
    hidl_string& operator=(hidl_string&& other) noexcept;

    const char* c_str() const;
    size_t size() const;
    bool empty() const;

    operator std::string() const;  // NOLINT

    void clear();

    // Points at external characters (not copied, not freed); data[size] must be 0.
    void setToExternal(const char* data, size_t size);

    // Place of the pointer slot in the 16 bytes.
    static const size_t kOffsetOfBuffer;

  private:
    friend status_t readEmbeddedFromParcel(const hidl_string&, const Parcel&, size_t, size_t);

    void copyFrom(const char* data, size_t size);
    void moveFrom(hidl_string&& other);

    details::hidl_pointer<const char> mBuffer;
    uint32_t mSize;  // not including the terminating zero
    bool mOwnsBuffer;
    uint8_t mPad[3];
};

static_assert(sizeof(hidl_string) == 16, "hidl_string keeps the 32-bit device layout");
static_assert(alignof(hidl_string) == 8, "hidl_string is 8-aligned");

bool operator==(const hidl_string& a, const hidl_string& b);
bool operator!=(const hidl_string& a, const hidl_string& b);
bool operator<(const hidl_string& a, const hidl_string& b);
bool operator==(const hidl_string& a, const char* b);
bool operator!=(const hidl_string& a, const char* b);
bool operator==(const char* a, const hidl_string& b);
bool operator!=(const char* a, const hidl_string& b);
bool operator==(const hidl_string& a, const std::string& b);
bool operator!=(const hidl_string& a, const std::string& b);
bool operator==(const std::string& a, const hidl_string& b);
bool operator!=(const std::string& a, const hidl_string& b);

std::ostream& operator<<(std::ostream& os, const hidl_string& s);
std::string toString(const hidl_string& s);

}  // namespace hardware
}  // namespace android
