#pragma once

// UTF-8 (in memory) to and from UTF-16 (on the wire, little-endian units).

#include <stddef.h>
#include <stdint.h>

namespace binder_ndk {

// UTF-16 units of well-formed UTF-8 text, or -1 (overlong forms, surrogates,
// values past U+10FFFF, truncated sequences).
int64_t utf16Length(const char* text, size_t size);
// Encodes text checked by utf16Length as little-endian units.
void utf8ToUtf16(const char* text, size_t size, uint8_t* units);

// UTF-8 bytes of `count` little-endian units, or -1 when they hold an
// unpaired surrogate.
int64_t utf8Length(const uint8_t* units, size_t count);
// Decodes units checked by utf8Length.
void utf16ToUtf8(const uint8_t* units, size_t count, char* text);

}  // namespace binder_ndk
