#pragma once

// hidl_vec<T>: 16 bytes on every host. Bytes 0-7 pointer slot, 8-11 element
// count, 12 owns-buffer flag, 13-15 padding. The elements travel as one child
// buffer of count x sizeof(T) bytes.

#include <log/log.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "hidl/detail/hidl_pointer.h"

namespace android {
namespace hardware {

namespace details {
// Lets the runtime's vector reader clear the sender's owns flag in a received view.
struct hidl_vec_access;
}  // namespace details

template <typename T>
struct hidl_vec {
    using value_type = T;

    hidl_vec() : mBuffer(nullptr), mSize(0), mOwnsBuffer(true), mPad{} {}

    explicit hidl_vec(size_t size) : hidl_vec() { resize(size); }

    hidl_vec(const hidl_vec<T>& other) : hidl_vec() { *this = other; }

    hidl_vec(hidl_vec<T>&& other) noexcept : hidl_vec() { *this = std::move(other); }

    hidl_vec(const std::initializer_list<T> list) : hidl_vec() {
        copyFrom(list.begin(), list.size());
    }

    hidl_vec(const std::vector<T>& other) : hidl_vec() {  // NOLINT: implicit by design
        copyFrom(other.data(), other.size());
    }

    template <typename InputIterator,
              typename = typename std::enable_if<std::is_convertible<
                  typename std::iterator_traits<InputIterator>::iterator_category,
                  std::input_iterator_tag>::value>::type>
    hidl_vec(InputIterator first, InputIterator last) : hidl_vec() {
        std::vector<T> copy(first, last);
        copyFrom(copy.data(), copy.size());
    }

    ~hidl_vec() { freeBuffer(); }

    hidl_vec& operator=(const hidl_vec<T>& other) {
        if (this != &other) {
            freeBuffer();
            copyFrom(other.data(), other.size());
        }
        return *this;
    }

    hidl_vec& operator=(hidl_vec<T>&& other) noexcept {
        if (this != &other) {
            freeBuffer();
            mBuffer = other.mBuffer;
            mSize = other.mSize;
            mOwnsBuffer = other.mOwnsBuffer;
            other.mBuffer = nullptr;
            other.mSize = 0;
            other.mOwnsBuffer = true;
        }
        return *this;
    }

    hidl_vec& operator=(const std::vector<T>& other) {
        freeBuffer();
        copyFrom(other.data(), other.size());
        return *this;
    }

    // Refers to external elements; with shouldOwn the vector frees them (delete[]).
    void setToExternal(T* data, size_t size, bool shouldOwn = false) {
        checkSize(size);
        freeBuffer();
        mBuffer = data;
        mSize = static_cast<uint32_t>(size);
        mOwnsBuffer = shouldOwn;
    }

    // Hands the elements to the caller (who frees them with delete[]); empty afterwards.
    T* releaseData() {
        if (!mOwnsBuffer && mSize > 0) resize(mSize);  // make an owned copy first
        T* data = mBuffer;
        mBuffer = nullptr;
        mSize = 0;
        mOwnsBuffer = true;
        return data;
    }

    T* data() { return mBuffer; }
    const T* data() const { return mBuffer; }
    size_t size() const { return mSize; }

    T& operator[](size_t index) { return mBuffer[index]; }
    const T& operator[](size_t index) const { return mBuffer[index]; }

    void resize(size_t size) {
        checkSize(size);
        T* newBuffer = size > 0 ? new T[size]() : nullptr;
        size_t keep = std::min(size, static_cast<size_t>(mSize));
        for (size_t i = 0; i < keep; ++i) newBuffer[i] = std::move(mBuffer[i]);
        freeBuffer();
        mBuffer = newBuffer;
        mSize = static_cast<uint32_t>(size);
        mOwnsBuffer = true;
    }

    operator std::vector<T>() const {  // NOLINT: implicit by design
        return std::vector<T>(mBuffer.get(), mBuffer.get() + mSize);
    }

    T* begin() { return mBuffer; }
    T* end() { return mBuffer.get() + mSize; }
    const T* begin() const { return mBuffer; }
    const T* end() const { return mBuffer.get() + mSize; }

    bool operator==(const hidl_vec<T>& other) const {
        return mSize == other.mSize && std::equal(begin(), end(), other.begin());
    }
    bool operator!=(const hidl_vec<T>& other) const { return !(*this == other); }

    // Place of the pointer slot in the 16 bytes.
    static const size_t kOffsetOfBuffer = 0;

  private:
    friend struct details::hidl_vec_access;

    static void checkSize(size_t size) {
        LOG_ALWAYS_FATAL_IF(size > std::numeric_limits<uint32_t>::max(),
                            "hidl_vec can't hold more than 2^32 elements.");
    }

    void freeBuffer() {
        if (mOwnsBuffer && mBuffer != nullptr) delete[] mBuffer.get();
        mBuffer = nullptr;
        mSize = 0;
        mOwnsBuffer = true;
    }

    void copyFrom(const T* data, size_t size) {
        checkSize(size);
        mSize = static_cast<uint32_t>(size);
        mOwnsBuffer = true;
        if (size == 0) {
            mBuffer = nullptr;
            return;
        }
        T* buffer = new T[size];
        for (size_t i = 0; i < size; ++i) buffer[i] = data[i];
        mBuffer = buffer;
    }

    details::hidl_pointer<T> mBuffer;
    uint32_t mSize;
    bool mOwnsBuffer;
    uint8_t mPad[3];
};

static_assert(sizeof(hidl_vec<uint8_t>) == 16, "hidl_vec keeps the 32-bit device layout");
static_assert(alignof(hidl_vec<uint8_t>) == 8, "hidl_vec is 8-aligned");

namespace details {
struct hidl_vec_access {
    template <typename T>
    static void disown(const hidl_vec<T>& vec) {
        const_cast<hidl_vec<T>&>(vec).mOwnsBuffer = false;
    }
};
}  // namespace details

}  // namespace hardware
}  // namespace android
