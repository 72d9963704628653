#pragma once

// Plain records of the rendering library: geometry, paint, colours, number
// formats, the numeric locale and the binding records a layout carries.

#include <cstdint>
#include <string>

namespace pictra {

struct VxPoint {
    float x = 0;
    float y = 0;
};

struct VxRect {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    static VxRect MakeWH(float w, float h) { return {0, 0, w, h}; }
};

// 3x3 row-major: scaleX, skewX, transX, skewY, scaleY, transY, persp0-2.
struct VxMatrix {
    enum { kScaleX, kSkewX, kTransX, kSkewY, kScaleY, kTransY, kPersp0, kPersp1, kPersp2 };
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    static VxMatrix MakeAll(float sx, float kx, float tx, float ky, float sy, float ty, float p0,
                            float p1, float p2) {
        VxMatrix r;
        const float v[9] = {sx, kx, tx, ky, sy, ty, p0, p1, p2};
        for (int i = 0; i < 9; ++i) r.m[i] = v[i];
        return r;
    }
    static VxMatrix MakeTrans(float dx, float dy) { return MakeAll(1, 0, dx, 0, 1, dy, 0, 0, 1); }
    // this = a x b
    VxMatrix& setConcat(const VxMatrix& a, const VxMatrix& b);
    bool isIdentity() const;
    // Inverse of an affine matrix; false when it is singular or not affine.
    bool invertAffine(VxMatrix* out) const;
    VxPoint mapPoint(float x, float y) const;
    float operator[](int i) const { return m[i]; }
    float& operator[](int i) { return m[i]; }
};

// Paint flags.
constexpr uint32_t kVxAntiAlias = 0x1;
constexpr uint32_t kVxCapMask = 0x6;
constexpr uint32_t kVxCapRound = 0x2;
constexpr uint32_t kVxStroke = 0x20;
constexpr uint32_t kVxDither = 0x40;
constexpr uint32_t kVxImageOrText = 0x200;

struct VxPaint {
    uint32_t color = 0;  // ABGR
    float strokeWidth = 0;
    uint32_t flags = 0;
};

// Colour types.
constexpr uint8_t kVxAlpha8 = 1;
constexpr uint8_t kVxRGB565 = 2;
constexpr uint8_t kVxRGBA8888 = 4;
using VxColorInfo = uint8_t;
// Bytes of one colour value: 1 -> 1, 2 and 3 -> 2, 4 to 7 -> 4, others 0.
int VxBytesPerElement(VxColorInfo colorType);

struct VxBitmap {
    const void* address = nullptr;
    uint32_t rowBytes = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    VxColorInfo colorType = 0;
    uint32_t id = 0;
};

// The process-wide bitmap id counter: id 0 takes the next value, any other id
// moves the counter past it. Returns the id the bitmap gets.
uint32_t VxBitmapAssignId(uint32_t id);

struct VxImageInfo {
    uint16_t width = 0;
    uint16_t height = 0;
    VxColorInfo colorType = 0;
};

struct VxNumberFormat {
    uint8_t zeroPadDigits = 0;
    uint8_t precision = 0;
    uint8_t width = 0;
    uint8_t option = 0;
};

struct VxNumberLocaleConfig {
    char decimalSeparator[4] = {};
    char groupingSeparator[4] = {};
    char plusSign[8] = {};
    char minusSign[8] = {};
    uint8_t groupingSize = 0;
    uint8_t secondaryGroupingSize = 0;
    uint8_t minimumGroupingDigits = 0;
    uint8_t pad = 0;
    uint32_t digits[10] = {};
};
static_assert(sizeof(VxNumberLocaleConfig) == 68);

// Which field of a named op a property drives.
enum class VxBindingType : uint8_t {
    kScaleX = 0,
    kSkewX = 1,
    kTransX = 2,
    kSkewY = 3,
    kScaleY = 4,
    kTransY = 5,
    kText = 6,
    kColor = 10,
    kSweep = 11,
    kWidth = 12,
    kHeight = 13,
};

// Value type of an expression property (the service passes 3, 4, 7, 8, 9).
using PropertyType = uint8_t;

struct VxBinding {
    std::string opName;
    uint16_t propertyId = 0;
    VxBindingType type = VxBindingType::kScaleX;
};

struct VxBitmapTextGlyphBinding {
    uint32_t index = 0;
    uint16_t propertyId = 0;
};

struct VxCircularTextParams {
    float centerX = 0;
    float centerY = 0;
    float radius = 0;
    float anchorDeg = 0;
    bool counterClockwise = false;
    uint8_t alignment = 0;  // 0 left, 1 center, 2 right
    uint32_t reserved = 0;
};

struct VxOpts {
    // Copies count colour values, swapping the red and blue bytes.
    static void RGBA_to_BGRA(uint32_t* dst, const uint32_t* src, int count);
};

// Called on a broken canvas contract ("save stack exhausted", "save stack
// empty"); aborts the process unless a hook is set.
void vx_abort_handler(const char* reason);
using VxAbortHook = void (*)(const char* reason);
VxAbortHook vx_set_abort_hook(VxAbortHook hook);

}  // namespace pictra
