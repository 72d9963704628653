#pragma once

// Colour types of the interface's bitmap formats (1 RGBA_8888, 4 RGB_565,
// 56 alpha only), as the drawables and the glyph sprite sheets read them.

#include <pictra/VxTypes.h>

#include <cstdint>

#include "layout/Resources.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

// A bitmap drawable: 1 gives RGBA-8888, 56 alpha-8, anything else RGB-565.
inline pictra::VxColorInfo DrawableColorType(int32_t format) {
    if (format == 1) return pictra::kVxRGBA8888;
    if (format == 56) return pictra::kVxAlpha8;
    return pictra::kVxRGB565;
}

// A sprite sheet: 1 gives RGBA-8888, 4 RGB-565, 56 alpha-8, anything else 0.
inline pictra::VxColorInfo SpriteColorType(int32_t format) {
    if (format == 1) return pictra::kVxRGBA8888;
    if (format == 4) return pictra::kVxRGB565;
    if (format == 56) return pictra::kVxAlpha8;
    return 0;
}

inline uint32_t DrawableBytesPerElement(int32_t format) {
    return static_cast<uint32_t>(pictra::VxBytesPerElement(DrawableColorType(format)));
}

// The id of a layout resource (a bitmap drawable's sits in its record).
inline uint32_t IdOf(const Resources::SharedMemoryResource<V2_0::BitmapDrawable>& r) {
    return r.record.id;
}
template <typename T>
uint32_t IdOf(const T& record) {
    return record.id;
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
