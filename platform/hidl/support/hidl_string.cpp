// Holds a sized character buffer that is either owned on the heap or only viewed, as mOwnsBuffer
// tells. Constructors and assignments bring the object to the empty state and then call copyFrom
// or moveFrom, which overwrite the members without freeing anything. The comparisons rest on one
// bytewise compare that uses lengths, not terminators.
#define LOG_TAG "HidlSupport"

#include "hidl/detail/hidl_string.h"

#include <log/log.h>

#include <cstring>
#include <limits>

namespace android {
namespace hardware {

namespace {
// Buffer of a default or cleared string. It is recognised by its address, so clear does not delete
// it, and c_str has a terminated string to return.
const char* const kEmptyString = "";
}

const size_t hidl_string::kOffsetOfBuffer = offsetof(hidl_string, mBuffer);

// mSize has only the 4 bytes from 8 to 12, which is why longer lengths than 4294967295 are fatal
// in copyFrom and setToExternal.
hidl_string::hidl_string() : mBuffer(kEmptyString), mSize(0), mOwnsBuffer(false), mPad{} {
    static_assert(offsetof(hidl_string, mBuffer) == 0, "pointer slot at 0");
    static_assert(offsetof(hidl_string, mSize) == 8, "length at 8");
    static_assert(offsetof(hidl_string, mOwnsBuffer) == 12, "owns flag at 12");
}

hidl_string::~hidl_string() { clear(); }

hidl_string::hidl_string(const hidl_string& other) : hidl_string() {
    copyFrom(other.c_str(), other.size());
}

hidl_string::hidl_string(const char* s) : hidl_string() {
    if (s != nullptr) copyFrom(s, strlen(s));
}

hidl_string::hidl_string(const char* s, size_t length) : hidl_string() { copyFrom(s, length); }

hidl_string::hidl_string(const std::string& s) : hidl_string() { copyFrom(s.c_str(), s.size()); }

hidl_string::hidl_string(hidl_string&& other) noexcept : hidl_string() {
    moveFrom(std::move(other));
}

hidl_string& hidl_string::operator=(const hidl_string& other) {
    // Without this check, clear would release the very buffer that is about to be copied.
    if (this != &other) {
        clear();
        copyFrom(other.c_str(), other.size());
    }
    return *this;
}

hidl_string& hidl_string::operator=(const char* s) {
    clear();
    if (s != nullptr) copyFrom(s, strlen(s));
    return *this;
}

hidl_string& hidl_string::operator=(const std::string& s) {
    clear();
    copyFrom(s.c_str(), s.size());
    return *this;
}

hidl_string& hidl_string::operator=(hidl_string&& other) noexcept {
    if (this != &other) {
        clear();
        moveFrom(std::move(other));
    }
    return *this;
}

const char* hidl_string::c_str() const { return mBuffer; }
size_t hidl_string::size() const { return mSize; }
bool hidl_string::empty() const { return mSize == 0; }

hidl_string::operator std::string() const { return std::string(mBuffer, mSize); }

void hidl_string::clear() {
    if (mOwnsBuffer && mBuffer != kEmptyString) delete[] mBuffer.get();
    mBuffer = kEmptyString;
    mSize = 0;
    mOwnsBuffer = false;
}

// Makes the string a view: data is not copied and must outlive it. size leaves out the terminator,
// yet the parcel writer sends size + 1 bytes, so data[size] must exist and be zero.
void hidl_string::setToExternal(const char* data, size_t size) {
    LOG_ALWAYS_FATAL_IF(size > std::numeric_limits<uint32_t>::max(),
                        "string size can't exceed 2^32 bytes: %zu", size);
    clear();
    mBuffer = data != nullptr ? data : kEmptyString;
    mSize = data != nullptr ? static_cast<uint32_t>(size) : 0;
    mOwnsBuffer = false;
}

// Callers clear the object first, as an owned buffer would leak here. For "abc", size 3, it
// allocates 4 bytes and puts the terminator at index 3. The length check comes first, so the cast
// to uint32_t cannot truncate.
void hidl_string::copyFrom(const char* data, size_t size) {
    LOG_ALWAYS_FATAL_IF(size > std::numeric_limits<uint32_t>::max(),
                        "string size can't exceed 2^32 bytes: %zu", size);
    if (data == nullptr || size == 0) {
        mBuffer = kEmptyString;
        mSize = 0;
        mOwnsBuffer = false;
        return;
    }
    char* buffer = new char[size + 1];
    memcpy(buffer, data, size);
    buffer[size] = '\0';
    mBuffer = buffer;
    mSize = static_cast<uint32_t>(size);
    mOwnsBuffer = true;
}

// Expects an already empty target, which is why an empty source can simply return. An owned buffer
// changes hands and leaves the source empty; a copied view leaves its source unchanged.
void hidl_string::moveFrom(hidl_string&& other) {
    if (!other.mOwnsBuffer) {
        // A view (for example into a received parcel) cannot be stolen; copy it.
        if (other.mBuffer == kEmptyString) return;
        copyFrom(other.c_str(), other.size());
        return;
    }
    mBuffer = other.mBuffer;
    mSize = other.mSize;
    mOwnsBuffer = true;
    other.mBuffer = kEmptyString;
    other.mSize = 0;
    other.mOwnsBuffer = false;
}

// Compares the common prefix as unsigned bytes, then sorts the shorter string first: "ab" against
// "abc" finds 2 equal bytes and gives -1.
static int compare(const hidl_string& a, const char* b, size_t bSize) {
    size_t n = a.size() < bSize ? a.size() : bSize;
    int c = n == 0 ? 0 : memcmp(a.c_str(), b, n);
    if (c != 0) return c;
    return a.size() < bSize ? -1 : (a.size() > bSize ? 1 : 0);
}

bool operator==(const hidl_string& a, const hidl_string& b) {
    return compare(a, b.c_str(), b.size()) == 0;
}
bool operator!=(const hidl_string& a, const hidl_string& b) { return !(a == b); }
bool operator<(const hidl_string& a, const hidl_string& b) {
    return compare(a, b.c_str(), b.size()) < 0;
}
// A null pointer equals no string, not even an empty one, and is tested before strlen could read
// it.
bool operator==(const hidl_string& a, const char* b) {
    return b != nullptr && compare(a, b, strlen(b)) == 0;
}
bool operator!=(const hidl_string& a, const char* b) { return !(a == b); }
bool operator==(const char* a, const hidl_string& b) { return b == a; }
bool operator!=(const char* a, const hidl_string& b) { return !(b == a); }
bool operator==(const hidl_string& a, const std::string& b) {
    return compare(a, b.c_str(), b.size()) == 0;
}
bool operator!=(const hidl_string& a, const std::string& b) { return !(a == b); }
bool operator==(const std::string& a, const hidl_string& b) { return b == a; }
bool operator!=(const std::string& a, const hidl_string& b) { return !(b == a); }

std::ostream& operator<<(std::ostream& os, const hidl_string& s) { return os << std::string(s); }

std::string toString(const hidl_string& s) { return "\"" + std::string(s) + "\""; }

}  // namespace hardware
}  // namespace android
