#pragma once

// Expected wire bytes, written out by hand: little-endian words, and UTF-16LE
// units from glibc's iconv (not from the runtime under test).

#include <iconv.h>

#include <cstdint>
#include <string>
#include <vector>

namespace binder_ndk_test {

using Bytes = std::vector<uint8_t>;

inline Bytes le32(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

inline Bytes le64(uint64_t v) {
    Bytes b = le32(uint32_t(v));
    Bytes hi = le32(uint32_t(v >> 32));
    b.insert(b.end(), hi.begin(), hi.end());
    return b;
}

inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The UTF-16LE form of UTF-8 text, by iconv.
inline Bytes utf16le(const std::string& text) {
    iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    Bytes out(text.size() * 4 + 4);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* o = reinterpret_cast<char*>(out.data());
    size_t outLeft = out.size();
    iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

// A string on the wire: unit count, units, 16-bit zero, padding to 4.
inline Bytes wireString(const std::string& text) {
    Bytes units = utf16le(text);
    Bytes out = cat({le32(uint32_t(units.size() / 2)), units, {0, 0}});
    while (out.size() % 4 != 0) out.push_back(0);
    return out;
}

}  // namespace binder_ndk_test
