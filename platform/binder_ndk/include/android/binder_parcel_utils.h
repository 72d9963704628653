#pragma once

// The type-kind routines generated stable-interface code calls (namespace
// ndk): one AParcel_writeData and one AParcel_readData overload per kind.
//
//   Kind                                    In memory
//   boolean, byte, char, int, long,         bool, int8_t, char16_t, int32_t,
//   float, double                           int64_t, float, double
//   enum                                    enum class over int8_t / int32_t /
//                                           int64_t: as its backing type,
//                                           values never checked
//   String, @nullable String                std::string, std::optional<std::string>
//   byte[], int[], long[], enum arrays      std::vector<uint8_t / int8_t / int32_t
//                                           / int64_t / enum>, and their
//                                           std::optional forms (absent: -1)
//   byte[N]                                 std::array<uint8_t, N> (exactly N)
//   record P, @nullable P                   P, std::optional<P>: int32 presence
//                                           marker (any non-zero is present),
//                                           then P's framed record
//   P[], @nullable P[] of @nullable P       std::vector<P>,
//                                           std::optional<std::vector<std::optional<P>>>
//                                           (and the two mixed forms)
//   interface I                             std::shared_ptr<I> (may be empty;
//                                           read through I::fromBinder)
//
// A record type P has
//   binder_status_t writeToParcel(AParcel*) const;
//   binder_status_t readFromParcel(const AParcel*);
// and frames itself with FramedRecordWriter / FramedRecordReader:
//
//   binder_status_t P::writeToParcel(AParcel* parcel) const {
//       ndk::FramedRecordWriter record;
//       binder_status_t status = record.begin(parcel);      // size placeholder
//       if (status == STATUS_OK) status = ndk::AParcel_writeData(parcel, field1);
//       ...
//       return status == STATUS_OK ? record.end(parcel) : status;   // the size
//   }
//   binder_status_t P::readFromParcel(const AParcel* parcel) {
//       ndk::FramedRecordReader record;
//       binder_status_t status = record.begin(parcel);      // -22 for a bad size
//       if (status != STATUS_OK) return status;
//       if (record.atEnd(parcel)) return STATUS_OK;          // before each field
//       status = ndk::AParcel_readData(parcel, &field1);
//       if (status != STATUS_OK) return status;
//       ...
//       return record.finish(parcel);                        // skips the tail
//   }

#include <android/binder_auto_utils.h>
#include <android/binder_interface_utils.h>
#include <android/binder_parcel.h>

#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace ndk {

// ------------------------------------------------------------------ scalars

inline binder_status_t AParcel_writeData(AParcel* p, bool v) { return AParcel_writeBool(p, v); }
inline binder_status_t AParcel_writeData(AParcel* p, int8_t v) { return AParcel_writeByte(p, v); }
inline binder_status_t AParcel_writeData(AParcel* p, char16_t v) { return AParcel_writeChar(p, v); }
inline binder_status_t AParcel_writeData(AParcel* p, int32_t v) { return AParcel_writeInt32(p, v); }
inline binder_status_t AParcel_writeData(AParcel* p, int64_t v) { return AParcel_writeInt64(p, v); }
inline binder_status_t AParcel_writeData(AParcel* p, float v) { return AParcel_writeFloat(p, v); }
inline binder_status_t AParcel_writeData(AParcel* p, double v) { return AParcel_writeDouble(p, v); }

inline binder_status_t AParcel_readData(const AParcel* p, bool* v) {
    return AParcel_readBool(p, v);
}
inline binder_status_t AParcel_readData(const AParcel* p, int8_t* v) {
    return AParcel_readByte(p, v);
}
inline binder_status_t AParcel_readData(const AParcel* p, char16_t* v) {
    return AParcel_readChar(p, v);
}
inline binder_status_t AParcel_readData(const AParcel* p, int32_t* v) {
    return AParcel_readInt32(p, v);
}
inline binder_status_t AParcel_readData(const AParcel* p, int64_t* v) {
    return AParcel_readInt64(p, v);
}
inline binder_status_t AParcel_readData(const AParcel* p, float* v) {
    return AParcel_readFloat(p, v);
}
inline binder_status_t AParcel_readData(const AParcel* p, double* v) {
    return AParcel_readDouble(p, v);
}

// ------------------------------------------------------------------ traits

namespace internal {

template <typename T, typename = void>
struct IsRecord : std::false_type {};
template <typename T>
struct IsRecord<
    T,
    std::void_t<decltype(std::declval<const T&>().writeToParcel(static_cast<AParcel*>(nullptr))),
                decltype(std::declval<T&>().readFromParcel(static_cast<const AParcel*>(nullptr)))>>
    : std::true_type {};
template <typename T>
inline constexpr bool kIsRecord = IsRecord<T>::value;

template <typename T>
struct IsOptionalRecord : std::false_type {};
template <typename T>
struct IsOptionalRecord<std::optional<T>> : IsRecord<T> {};

template <typename T, bool = std::is_enum_v<T>>
struct Backing {
    using type = T;
};
template <typename T>
struct Backing<T, true> {
    using type = std::underlying_type_t<T>;
};
// The wire element of a scalar array: int8_t, int32_t or int64_t (void: none).
template <typename T>
using ArrayWire = std::conditional_t<
    std::is_same_v<typename Backing<T>::type, uint8_t> ||
        std::is_same_v<typename Backing<T>::type, int8_t>,
    int8_t,
    std::conditional_t<
        std::is_same_v<typename Backing<T>::type, int32_t>, int32_t,
        std::conditional_t<std::is_same_v<typename Backing<T>::type, int64_t>, int64_t, void>>>;

inline binder_status_t writeArray(AParcel* p, const int8_t* a, int32_t n) {
    return AParcel_writeByteArray(p, a, n);
}
inline binder_status_t writeArray(AParcel* p, const int32_t* a, int32_t n) {
    return AParcel_writeInt32Array(p, a, n);
}
inline binder_status_t writeArray(AParcel* p, const int64_t* a, int32_t n) {
    return AParcel_writeInt64Array(p, a, n);
}
inline binder_status_t readArrayOf(const AParcel* p, void* d, AParcel_byteArrayAllocator a) {
    return AParcel_readByteArray(p, d, a);
}
inline binder_status_t readArrayOf(const AParcel* p, void* d, AParcel_int32ArrayAllocator a) {
    return AParcel_readInt32Array(p, d, a);
}
inline binder_status_t readArrayOf(const AParcel* p, void* d, AParcel_int64ArrayAllocator a) {
    return AParcel_readInt64Array(p, d, a);
}

template <typename T>
bool fitsInCount(const std::vector<T>& v) {
    return v.size() <= static_cast<size_t>(std::numeric_limits<int32_t>::max());
}

// Vector allocators: `Vec` is std::vector<T> or std::optional<std::vector<T>>.
template <typename T, typename Wire>
bool allocateVector(void* data, int32_t length, Wire** buffer) {
    auto* v = static_cast<std::vector<T>*>(data);
    if (length < 0 || static_cast<size_t>(length) > v->max_size()) return false;
    v->resize(static_cast<size_t>(length));
    *buffer = reinterpret_cast<Wire*>(v->data());
    return true;
}
template <typename T, typename Wire>
bool allocateOptionalVector(void* data, int32_t length, Wire** buffer) {
    auto* v = static_cast<std::optional<std::vector<T>>*>(data);
    if (length < 0) {
        v->reset();
        return true;
    }
    v->emplace();
    return allocateVector<T, Wire>(&**v, length, buffer);
}
template <typename T>
bool allocateRecordVector(void* data, int32_t length) {
    auto* v = static_cast<std::vector<T>*>(data);
    if (length < 0 || static_cast<size_t>(length) > v->max_size()) return false;
    v->resize(static_cast<size_t>(length));
    return true;
}
template <typename T>
bool allocateOptionalRecordVector(void* data, int32_t length) {
    auto* v = static_cast<std::optional<std::vector<T>>*>(data);
    if (length < 0) {
        v->reset();
        return true;
    }
    v->emplace();
    return allocateRecordVector<T>(&**v, length);
}
template <size_t N>
bool allocateFixed(void* data, int32_t length, int8_t** buffer) {
    if (length < 0 || static_cast<size_t>(length) != N) return false;
    *buffer = reinterpret_cast<int8_t*>(static_cast<std::array<uint8_t, N>*>(data)->data());
    return true;
}

}  // namespace internal

// The wire width of a scalar or enum (by its backing): every item is whole
// 4-byte slots, so 8 for 64-bit kinds and 4 for the rest.
template <typename T>
inline constexpr int32_t kWireSize = sizeof(typename internal::Backing<T>::type) == 8 ? 8 : 4;


// ------------------------------------------------------------------ enums

template <typename E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
binder_status_t AParcel_writeData(AParcel* p, E v) {
    return AParcel_writeData(p, static_cast<std::underlying_type_t<E>>(v));
}
template <typename E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
binder_status_t AParcel_readData(const AParcel* p, E* v) {
    std::underlying_type_t<E> raw{};
    binder_status_t status = AParcel_readData(p, &raw);
    if (status == STATUS_OK) *v = static_cast<E>(raw);
    return status;
}

// ------------------------------------------------------------------ strings

binder_status_t AParcel_writeData(AParcel* p, const std::string& v);
binder_status_t AParcel_readData(const AParcel* p, std::string* v);
binder_status_t AParcel_writeData(AParcel* p, const std::optional<std::string>& v);
binder_status_t AParcel_readData(const AParcel* p, std::optional<std::string>* v);

// ------------------------------------------------------------------ records

template <typename P, std::enable_if_t<internal::kIsRecord<P>, int> = 0>
binder_status_t AParcel_writeData(AParcel* p, const P& v) {
    binder_status_t status = AParcel_writeInt32(p, 1);
    return status == STATUS_OK ? v.writeToParcel(p) : status;
}
template <typename P, std::enable_if_t<internal::kIsRecord<P>, int> = 0>
binder_status_t AParcel_readData(const AParcel* p, P* v) {
    int32_t marker;
    binder_status_t status = AParcel_readInt32(p, &marker);
    if (status != STATUS_OK) return status;
    if (marker == 0) return STATUS_UNEXPECTED_NULL;
    return v->readFromParcel(p);
}
template <typename P, std::enable_if_t<internal::kIsRecord<P>, int> = 0>
binder_status_t AParcel_writeData(AParcel* p, const std::optional<P>& v) {
    if (!v.has_value()) return AParcel_writeInt32(p, 0);
    return AParcel_writeData(p, *v);
}
template <typename P, std::enable_if_t<internal::kIsRecord<P>, int> = 0>
binder_status_t AParcel_readData(const AParcel* p, std::optional<P>* v) {
    int32_t marker;
    binder_status_t status = AParcel_readInt32(p, &marker);
    if (status != STATUS_OK) return status;
    if (marker == 0) {
        v->reset();
        return STATUS_OK;
    }
    v->emplace();
    return (*v)->readFromParcel(p);
}

// Frames a record on writing: begin() writes the size placeholder, end() the
// size (counting the size word itself).
class FramedRecordWriter {
  public:
    binder_status_t begin(AParcel* p) {
        mStart = AParcel_getDataPosition(p);
        return AParcel_writeInt32(p, 0);
    }
    binder_status_t end(AParcel* p) const {
        const int32_t end = AParcel_getDataPosition(p);
        binder_status_t status = AParcel_setDataPosition(p, mStart);
        if (status == STATUS_OK) status = AParcel_writeInt32(p, end - mStart);
        if (status == STATUS_OK) status = AParcel_setDataPosition(p, end);
        return status;
    }

  private:
    int32_t mStart = 0;
};

// Frames a record on reading: begin() reads the size (below 4, or reaching
// past the largest int32: STATUS_BAD_VALUE); atEnd() before each field tells
// whether the size is used up (and then moves to the record's end); finish()
// moves past what a newer writer added; holds() lets a reader take a run of
// fixed-width fields it knows the size covers without asking atEnd() each.
class FramedRecordReader {
  public:
    binder_status_t begin(const AParcel* p) {
        mStart = AParcel_getDataPosition(p);
        binder_status_t status = AParcel_readInt32(p, &mSize);
        if (status != STATUS_OK) return status;
        if (mSize < 4 || mStart > std::numeric_limits<int32_t>::max() - mSize) {
            return STATUS_BAD_VALUE;
        }
        return STATUS_OK;
    }
    bool atEnd(const AParcel* p) const {
        if (AParcel_getDataPosition(p) - mStart < mSize) return false;
        AParcel_setDataPosition(p, mStart + mSize);
        return true;
    }
    binder_status_t finish(const AParcel* p) const {
        return AParcel_setDataPosition(p, mStart + mSize);
    }
    // Whether the size covers `bytes` from the record's start (size word
    // included): fields wholly inside them need no atEnd() each.
    bool holds(int32_t bytes) const { return mSize >= bytes; }

  private:
    int32_t mStart = 0;
    int32_t mSize = 0;
};

// ------------------------------------------------------------------ arrays

template <size_t N>
binder_status_t AParcel_writeData(AParcel* p, const std::array<uint8_t, N>& v) {
    static_assert(N <= static_cast<size_t>(std::numeric_limits<int32_t>::max()));
    return AParcel_writeByteArray(p, reinterpret_cast<const int8_t*>(v.data()),
                                  static_cast<int32_t>(N));
}
template <size_t N>
binder_status_t AParcel_readData(const AParcel* p, std::array<uint8_t, N>* v) {
    return AParcel_readByteArray(p, v, internal::allocateFixed<N>);
}

template <typename T>
binder_status_t AParcel_writeData(AParcel* p, const std::vector<T>& v) {
    if (!internal::fitsInCount(v)) return STATUS_BAD_VALUE;
    const auto n = static_cast<int32_t>(v.size());
    if constexpr (internal::kIsRecord<T> || internal::IsOptionalRecord<T>::value) {
        return AParcel_writeParcelableArray(
            p, &v, n, [](AParcel* parcel, const void* data, size_t i) {
                return AParcel_writeData(parcel, (*static_cast<const std::vector<T>*>(data))[i]);
            });
    } else {
        using Wire = internal::ArrayWire<T>;
        static_assert(!std::is_void_v<Wire>, "no wire form for this element type");
        static_assert(sizeof(Wire) == sizeof(T));
        // An empty vector may have no storage; it is still present.
        static const Wire kNone{};
        return internal::writeArray(p, n == 0 ? &kNone : reinterpret_cast<const Wire*>(v.data()),
                                    n);
    }
}

template <typename T>
binder_status_t AParcel_readData(const AParcel* p, std::vector<T>* v) {
    if constexpr (internal::kIsRecord<T> || internal::IsOptionalRecord<T>::value) {
        return AParcel_readParcelableArray(
            p, v, internal::allocateRecordVector<T>,
            [](const AParcel* parcel, void* data, size_t i) {
                return AParcel_readData(parcel, &(*static_cast<std::vector<T>*>(data))[i]);
            });
    } else {
        using Wire = internal::ArrayWire<T>;
        static_assert(!std::is_void_v<Wire>, "no wire form for this element type");
        return internal::readArrayOf(p, v, internal::allocateVector<T, Wire>);
    }
}

template <typename T>
binder_status_t AParcel_writeData(AParcel* p, const std::optional<std::vector<T>>& v) {
    if (!v.has_value()) {
        if constexpr (internal::kIsRecord<T> || internal::IsOptionalRecord<T>::value) {
            return AParcel_writeParcelableArray(p, nullptr, -1, nullptr);
        } else {
            return internal::writeArray(p, static_cast<const internal::ArrayWire<T>*>(nullptr), -1);
        }
    }
    return AParcel_writeData(p, *v);
}

template <typename T>
binder_status_t AParcel_readData(const AParcel* p, std::optional<std::vector<T>>* v) {
    if constexpr (internal::kIsRecord<T> || internal::IsOptionalRecord<T>::value) {
        return AParcel_readParcelableArray(
            p, v, internal::allocateOptionalRecordVector<T>,
            [](const AParcel* parcel, void* data, size_t i) {
                auto& vec = **static_cast<std::optional<std::vector<T>>*>(data);
                return AParcel_readData(parcel, &vec[i]);
            });
    } else {
        using Wire = internal::ArrayWire<T>;
        static_assert(!std::is_void_v<Wire>, "no wire form for this element type");
        return internal::readArrayOf(p, v, internal::allocateOptionalVector<T, Wire>);
    }
}

// ------------------------------------------------------------------ binders

inline binder_status_t AParcel_writeData(AParcel* p, const SpAIBinder& v) {
    return AParcel_writeStrongBinder(p, v.get());
}
inline binder_status_t AParcel_readData(const AParcel* p, SpAIBinder* v) {
    AIBinder* binder = nullptr;
    binder_status_t status = AParcel_readStrongBinder(p, &binder);
    if (status == STATUS_OK) v->set(binder);
    return status;
}

template <typename I, std::enable_if_t<std::is_base_of_v<ICInterface, I>, int> = 0>
binder_status_t AParcel_writeData(AParcel* p, const std::shared_ptr<I>& v) {
    if (v == nullptr) return AParcel_writeStrongBinder(p, nullptr);
    SpAIBinder binder = v->asBinder();
    return AParcel_writeStrongBinder(p, binder.get());
}
template <typename I, std::enable_if_t<std::is_base_of_v<ICInterface, I>, int> = 0>
binder_status_t AParcel_readData(const AParcel* p, std::shared_ptr<I>* v) {
    SpAIBinder binder;
    binder_status_t status = AParcel_readData(p, &binder);
    if (status == STATUS_OK) *v = I::fromBinder(binder);
    return status;
}

}  // namespace ndk
