/*
 * Converts strings between UTF-8 and UTF-16 in two passes. The length functions validate the whole
 * input and return the exact output size, or -1; the converters then write without checking
 * anything. A caller must therefore measure first, stop on -1, and pass the same unchanged text
 * with a buffer of the measured size. No terminator is added by either converter.
 */
#include "utf.h"

#include <string.h>

namespace binder_ndk {

namespace {

// The top bit of each of eight bytes, which is clear in ASCII.
constexpr uint64_t kHighBits = 0x8080808080808080ull;

// Built from single bytes, so neither the alignment of the buffer nor the byte order of the
// machine matters.
inline uint32_t unitAt(const uint8_t* units, size_t i) {
    return units[2 * i] | (uint32_t{units[2 * i + 1]} << 8);
}
inline void putUnit(uint8_t*& out, uint32_t unit) {
    out[0] = static_cast<uint8_t>(unit);
    out[1] = static_cast<uint8_t>(unit >> 8);
    out += 2;
}
inline bool isContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// Length of the sequence starting at text[i] and its code point, or 0 when
// it is not well-formed.
inline size_t decodeSequence(const uint8_t* text, size_t size, size_t i, uint32_t* codePoint) {
    uint8_t lead = text[i];
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    }
    size_t length;
    uint32_t value;
    // The smallest code point that needs this length; anything below it is an overlong form.
    uint32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        // A continuation byte without a lead, or a lead of 0xF8 and above.
        return 0;
    }
    // Must come before the loop, which reads length - 1 bytes past the lead.
    if (size - i < length) return 0;
    for (size_t k = 1; k < length; ++k) {
        if (!isContinuation(text[i + k])) return 0;
        // Each byte adds six bits: E2 82 AC starts with 2, becomes 0x82 and ends as 0x20AC.
        value = (value << 6) | (text[i + k] & 0x3F);
    }
    // C0 80, for example, decodes to 0, below its minimum of 0x80, and is refused.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *codePoint = value;
    return length;
}

// Bytes of an ASCII run starting at text[i].
inline size_t asciiRun(const uint8_t* text, size_t size, size_t i) {
    size_t start = i;
    while (size - i >= 8) {
        uint64_t word;
        // Copied because text + i may not be aligned for a 64-bit load.
        memcpy(&word, text + i, 8);
        // Some byte of the word is not ASCII; the loop below walks up to it one byte at a time.
        if ((word & kHighBits) != 0) break;
        i += 8;
    }
    while (i < size && text[i] < 0x80) ++i;
    return i - start;
}

}  // namespace

int64_t utf16Length(const char* textChars, size_t size) {
    const auto* text = reinterpret_cast<const uint8_t*>(textChars);
    int64_t units = 0;
    size_t i = 0;
    while (i < size) {
        const uint8_t lead = text[i];
        if (lead < 0x80) {
            size_t run = asciiRun(text, size, i);
            units += static_cast<int64_t>(run);
            i += run;
            continue;
        }
        // The common two-byte form first (U+0080..U+07FF).
        if (lead >= 0xC2 && lead < 0xE0 && i + 1 < size && isContinuation(text[i + 1])) {
            ++units;
            i += 2;
            continue;
        }
        uint32_t codePoint;
        size_t length = decodeSequence(text, size, i, &codePoint);
        if (length == 0) return -1;
        // Code points from U+10000 up take a surrogate pair.
        units += codePoint >= 0x10000 ? 2 : 1;
        i += length;
    }
    return units;
}

// Reads continuation bytes by the lead alone, so unchecked text could make it read past the end.
// `out` needs two bytes for each unit counted.
void utf8ToUtf16(const char* textChars, size_t size, uint8_t* out) {
    const auto* text = reinterpret_cast<const uint8_t*>(textChars);
    size_t i = 0;
    while (i < size) {
        const uint8_t lead = text[i];
        if (lead < 0x80) {
            out[0] = lead;
            out[1] = 0;
            out += 2;
            ++i;
        } else if (lead < 0xE0) {
            putUnit(out, ((lead & 0x1Fu) << 6) | (text[i + 1] & 0x3Fu));
            i += 2;
        } else if (lead < 0xF0) {
            putUnit(out,
                    ((lead & 0x0Fu) << 12) | ((text[i + 1] & 0x3Fu) << 6) | (text[i + 2] & 0x3Fu));
            i += 3;
        } else {
            uint32_t codePoint = ((lead & 0x07u) << 18) | ((text[i + 1] & 0x3Fu) << 12) |
                                 ((text[i + 2] & 0x3Fu) << 6) | (text[i + 3] & 0x3Fu);
            // Leaves 20 bits, split ten and ten: U+1F600 becomes 0xF600, giving the units D83D and
            // DE00.
            codePoint -= 0x10000;
            putUnit(out, 0xD800 | (codePoint >> 10));
            putUnit(out, 0xDC00 | (codePoint & 0x3FF));
            i += 4;
        }
    }
}

int64_t utf8Length(const uint8_t* units, size_t count) {
    int64_t bytes = 0;
    for (size_t i = 0; i < count; ++i) {
        uint32_t unit = unitAt(units, i);
        if (unit < 0x80) {
            bytes += 1;
        } else if (unit < 0x800) {
            bytes += 2;
        } else if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A high surrogate as the last unit has no partner, and reading on would pass the end.
            if (i + 1 == count) return -1;
            uint32_t low = unitAt(units, i + 1);
            if (low < 0xDC00 || low > 0xDFFF) return -1;
            bytes += 4;
            // Skips the low surrogate, which is already counted in the four bytes.
            ++i;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return -1;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

void utf16ToUtf8(const uint8_t* units, size_t count, char* textChars) {
    auto* out = reinterpret_cast<uint8_t*>(textChars);
    for (size_t i = 0; i < count; ++i) {
        uint32_t unit = unitAt(units, i);
        if (unit < 0x80) {
            *out++ = static_cast<uint8_t>(unit);
        } else if (unit < 0x800) {
            *out++ = static_cast<uint8_t>(0xC0 | (unit >> 6));
            *out++ = static_cast<uint8_t>(0x80 | (unit & 0x3F));
        } else if (unit >= 0xD800 && unit <= 0xDBFF) {
            // Takes the low surrogate by advancing i, which is in range only because utf8Length
            // found every pair complete. D83D DE00 gives 0x10000 + 0xF600, which is U+1F600.
            uint32_t codePoint = 0x10000 + (((unit & 0x3FF) << 10) | (unitAt(units, ++i) & 0x3FF));
            *out++ = static_cast<uint8_t>(0xF0 | (codePoint >> 18));
            *out++ = static_cast<uint8_t>(0x80 | ((codePoint >> 12) & 0x3F));
            *out++ = static_cast<uint8_t>(0x80 | ((codePoint >> 6) & 0x3F));
            *out++ = static_cast<uint8_t>(0x80 | (codePoint & 0x3F));
        } else {
            *out++ = static_cast<uint8_t>(0xE0 | (unit >> 12));
            *out++ = static_cast<uint8_t>(0x80 | ((unit >> 6) & 0x3F));
            *out++ = static_cast<uint8_t>(0x80 | (unit & 0x3F));
        }
    }
}

}  // namespace binder_ndk
