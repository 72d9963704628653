#pragma once

// Typefaces, fonts, positioned text and glyph-sprite typefaces.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pictra/VxTypes.h"

namespace pictra {

class VxTypeface {
  public:
    // A typeface over TrueType bytes, which the caller keeps alive; null when
    // FreeType cannot open them as a font.
    static std::unique_ptr<VxTypeface> MakeFromTTF(const uint8_t* bytes, size_t length,
                                                   uint32_t resourceId);
    // The typeface of bitmap fonts: no outline data.
    static std::unique_ptr<VxTypeface> MakeNull();

    const uint8_t* data() const { return data_; }
    size_t length() const { return length_; }
    uint32_t resourceId() const { return resourceId_; }
    bool isNull() const { return data_ == nullptr; }
    int glyphCount() const { return glyphCount_; }
    const std::string& familyName() const { return familyName_; }

  private:
    VxTypeface() = default;
    const uint8_t* data_ = nullptr;
    size_t length_ = 0;
    uint32_t resourceId_ = 0;
    int glyphCount_ = 0;
    std::string familyName_;
};

class VxFont {
  public:
    VxFont() = default;
    explicit VxFont(const VxTypeface* typeface) : typeface_(typeface) {}
    void setSize(int16_t size) { size_ = size; }
    int16_t size() const { return size_; }
    const VxTypeface* typeface() const { return typeface_; }
    // Last member: edging mode.
    uint32_t edging = 0;

  private:
    const VxTypeface* typeface_ = nullptr;
    int16_t size_ = 12;
};

class VxTextBlob {
  public:
    static std::shared_ptr<VxTextBlob> MakeFromPosText(const uint16_t* glyphs, size_t count,
                                                       const VxPoint* positions,
                                                       const VxFont& font);
    const std::vector<uint16_t>& glyphs() const { return glyphs_; }
    const std::vector<VxPoint>& positions() const { return positions_; }
    const VxFont& font() const { return font_; }

  private:
    std::vector<uint16_t> glyphs_;
    std::vector<VxPoint> positions_;
    VxFont font_;
};

// Glyphs cut from one strip of equal cells.
struct VxBitmapTypeface {
    uint16_t cellWidth = 0;
    uint16_t glyphHeight = 0;
    uint16_t glyphCount = 0;
    const uint32_t* glyphTable = nullptr;
    size_t glyphTableSize = 0;
    const VxTypeface* typeface = nullptr;
    VxBitmap bitmap;
};

// One run of a dynamic text: font, paint, capacity in characters, op name.
struct TextOpInfo {
    VxFont font;
    VxPaint paint;
    uint16_t capacity = 0;
    std::string name;
    static TextOpInfo MakeSimpleText(const VxFont& font, const VxPaint& paint, uint16_t capacity,
                                     const std::string& name) {
        return TextOpInfo{font, paint, capacity, name};
    }
};

}  // namespace pictra
