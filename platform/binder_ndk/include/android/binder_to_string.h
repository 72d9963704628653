#pragma once

// The text form of stable-interface values, for packages generated with a
// text form (idlc's TEXT option): records print as "Name{field: value, ...}"
// (their generated toString()), enums by enumerator name (the generated free
// toString(E); a value the enum lacks as its number), lists and fixed arrays
// as "[a, b]", an absent value as "null", strings as they are, booleans as
// "true"/"false", numbers in decimal (byte[] elements unsigned), a char as
// its UTF-8 character.

#include <array>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace ndk::internal {

template <typename T, typename = void>
struct HasToStringMember : std::false_type {};
template <typename T>
struct HasToStringMember<T, std::void_t<decltype(std::declval<const T&>().toString())>>
    : std::true_type {};

inline std::string CharText(char16_t unit) {
    uint32_t c = unit;
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;  // half a pair stands for no character
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Declared together so that each form finds the others inside nested values.
template <typename T>
std::string ToString(const T& value);
template <typename T>
std::string ToString(const std::optional<T>& value);
template <typename T>
std::string ToString(const std::vector<T>& values);
template <typename T, size_t N>
std::string ToString(const std::array<T, N>& values);

template <typename Range>
std::string ListText(const Range& values) {
    std::string out = "[";
    bool first = true;
    for (const auto& v : values) {
        if (!first) out += ", ";
        first = false;
        out += ToString(v);
    }
    return out + "]";
}

template <typename T>
std::string ToString(const std::optional<T>& value) {
    return value ? ToString(*value) : std::string("null");
}

template <typename T>
std::string ToString(const std::vector<T>& values) {
    return ListText(values);
}

template <typename T, size_t N>
std::string ToString(const std::array<T, N>& values) {
    return ListText(values);
}

template <typename T>
std::string ToString(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, char16_t>) {
        return CharText(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return toString(value);  // generated beside the enum, found by ADL
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);  // int8_t and uint8_t as numbers too
    } else if constexpr (std::is_floating_point_v<T>) {
        std::ostringstream out;
        out << value;
        return out.str();
    } else {
        static_assert(HasToStringMember<T>::value, "a record needs its generated toString()");
        return value.toString();
    }
}

}  // namespace ndk::internal
