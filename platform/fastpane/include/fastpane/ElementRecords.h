#pragma once

// Element records handed to the library's add operations. Values they refer
// to are blocks owned by the caller, valid until the caller's next reset.

#include <cstdint>
#include <string>
#include <utility>

#include "fastpane/DataSource.h"

namespace vendor::wlx::hardware::fastpane {

// Colour blocks hold 0xAABBGGRR.
using ColorBlock = uint32_t;

enum GroupKind : uint8_t { kGroupTranslation = 0, kGroupRotation = 1 };

inline constexpr size_t kSystemElementNameSize = 24;

// Leading part of both group records; `kind` tells which one follows.
struct GroupHeader {
    uint32_t id;
    uint8_t kind;
    // 1 for the system elements, named in `systemName`.
    uint8_t isSystemElement;
    uint32_t childCount;
    char systemName[kSystemElementNameSize];
    OperandRef visibility;
};

struct TranslationGroupRecord {
    GroupHeader header;
    OperandRef offsetX;
    OperandRef offsetY;
};

struct RotationGroupRecord {
    GroupHeader header;
    OperandRef pivotX;
    OperandRef pivotY;
    OperandRef rotation;
};

enum ShapeKind : uint8_t { kShapeBitmap = 0, kShapeRect = 1, kShapeRoundRect = 2 };

// Colour format of a bitmap element.
inline constexpr uint8_t kColorFormatDefault = 0;
inline constexpr uint8_t kColorFormatAlpha8 = 2;

// Settings word of a rectangle element, from the client's dither flag.
inline constexpr uint16_t kShapeSettingPlain = 0x0001;
inline constexpr uint16_t kShapeSettingDither = 0x0501;

struct ShapeRecord {
    uint32_t id;
    uint8_t kind;
    // Bitmaps: kColorFormat*.
    uint8_t colorFormat;
    // Bitmaps: size in pixels.
    uint16_t bitmapWidth;
    uint16_t bitmapHeight;
    // Rectangles: 1 fill, 0 stroke; then kShapeSetting*.
    uint8_t fill;
    uint8_t reserved;
    uint16_t setting;
    // Rectangles: the resolved constants.
    float width;
    float height;
    float cornerRadius;
    float strokeWidth;
    const ColorBlock* color;
};

struct TextRecord {
    uint32_t id;
    // printf-style format of the shown value ("%s" for static texts).
    const char* format;
    // A colour block: type kTypeUint32, size 4.
    OperandRef color;
    // Static texts: the kTypeGlyphTable data source; else all zero.
    DataSource glyphs;
    // Dynamic texts: the value shown; else all zero.
    OperandRef value;
};

struct FontRecord {
    uint32_t id;
    uint32_t byteCount;
};

// {name, format text}: what addNumberFormat takes and findNumberFormat fills.
using NumberFormat = std::pair<std::string, std::string>;

}  // namespace vendor::wlx::hardware::fastpane
