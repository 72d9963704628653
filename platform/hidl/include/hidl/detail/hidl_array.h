#pragma once

// hidl_array<T, S1, S...>: a fixed-size (possibly multi-dimensional) array laid
// out exactly as T[S1][S...]; it travels inside its record's flat bytes.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace android {
namespace hardware {

namespace details {
template <typename T, size_t... SIZES>
struct array_of;
template <typename T>
struct array_of<T> {
    using type = T;
};
template <typename T, size_t SIZE1, size_t... SIZES>
struct array_of<T, SIZE1, SIZES...> {
    using type = typename array_of<T, SIZES...>::type[SIZE1];
};

constexpr size_t product() { return 1; }
template <typename... Rest>
constexpr size_t product(size_t first, Rest... rest) {
    return first * product(rest...);
}
}  // namespace details

template <typename T, size_t SIZE1, size_t... SIZES>
struct hidl_array {
    using element_type = typename details::array_of<T, SIZES...>::type;

    hidl_array() : mBuffer{} {}

    // Copies elementCount() elements from `source`.
    explicit hidl_array(const T* source) { std::copy(source, source + elementCount(), data()); }

    template <size_t N = SIZE1, typename = std::enable_if_t<sizeof...(SIZES) == 0 && N == SIZE1>>
    hidl_array(const std::array<T, SIZE1>& source) {  // NOLINT: implicit by design
        std::copy(source.begin(), source.end(), data());
    }

    T* data() { return reinterpret_cast<T*>(&mBuffer); }
    const T* data() const { return reinterpret_cast<const T*>(&mBuffer); }

    element_type& operator[](size_t index) { return mBuffer[index]; }
    const element_type& operator[](size_t index) const { return mBuffer[index]; }

    // Size of the first dimension, and the number of T in all dimensions.
    static constexpr size_t size() { return SIZE1; }
    static constexpr size_t elementCount() { return details::product(SIZE1, SIZES...); }

    template <size_t N = SIZE1, typename = std::enable_if_t<sizeof...(SIZES) == 0 && N == SIZE1>>
    operator std::array<T, SIZE1>() const {  // NOLINT: implicit by design
        std::array<T, SIZE1> out;
        std::copy(data(), data() + SIZE1, out.begin());
        return out;
    }

    bool operator==(const hidl_array& other) const {
        return std::equal(data(), data() + elementCount(), other.data());
    }
    bool operator!=(const hidl_array& other) const { return !(*this == other); }

  private:
    typename details::array_of<T, SIZE1, SIZES...>::type mBuffer;
};

static_assert(sizeof(hidl_array<uint8_t, 32>) == 32, "hidl_array is its elements");
static_assert(sizeof(hidl_array<uint32_t, 3, 5>) == 60, "hidl_array is its elements");

}  // namespace hardware
}  // namespace android
