#pragma once

// The layout stream: this library's own format, canonical and deterministic.
//
//   stream   := "PXL1" record* end
//   record   := tag:u8 body           (tags below, one body layout per tag)
//   end      := 0x00
//   u8, u16, u32 little-endian; var := unsigned LEB128 (at most 5 bytes);
//   f32 := IEEE-754 bits as u32; str := var length, bytes; bytes := the same.
//
// Tables come first and are referred to by position (never by pointer or by
// an id the process hands out): typefaces (resource id, TrueType bytes),
// bitmaps (width, height, colour type, pixels row by row without padding),
// glyph-sprite typefaces. Then properties and bindings in the order written,
// then ops in drawing order. An unbuilt layout encodes to no bytes at all.

#include <cstdint>
#include <string>
#include <vector>

#include "pictra/VxBitmapStorage.h"
#include "pictra/VxLayout.h"

namespace pictra::stream {

constexpr char kMagic[4] = {'P', 'X', 'L', '1'};

enum Tag : uint8_t {
    kEnd = 0x00,
    kTypeface = 0x01,
    kBitmap = 0x02,
    kBitmapTypeface = 0x03,
    kLocale = 0x10,
    kExpression = 0x11,
    kFormattedNumber = 0x12,
    kBinding = 0x13,
    kBitmapTextBinding = 0x14,
    kKeyValue = 0x15,
    kOpBase = 0x40,  // + OpKind
};

// False when a bitmap's pixels are missing.
bool Encode(const VxLayout& layout, const VxBitmapStorage& storage, std::vector<uint8_t>* out);

// One text line per table entry, property and op; false with *error on a
// malformed stream.
bool Decode(const uint8_t* data, size_t size, std::vector<std::string>* lines, std::string* error);

}  // namespace pictra::stream
