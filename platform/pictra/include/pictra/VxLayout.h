#pragma once

// A recorded layout: named and unnamed ops, the properties and bindings that
// drive them, annotations and the numeric locale. The builder fills it; the
// packetizer serialises it (LayoutStream.h documents the format).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pictra/VxCanvas.h"
#include "pictra/VxTypeface.h"
#include "pictra/VxTypes.h"

namespace pictra {

enum class OpKind : uint8_t {
    kSave = 1,
    kRestore = 2,
    kConcat = 3,
    kRect = 4,
    kRoundRect = 5,
    kLine = 6,
    kArc = 7,
    kBitmap = 8,
    kTextBlob = 9,
    kDynamicText = 10,
    kBitmapText = 11,
    kCircularText = 12,
    kBackgroundBitmap = 13,
};

// A font as the layout keeps it: its typeface by table index.
struct FontRef {
    uint32_t typeface = 0;
    int16_t size = 0;
    uint32_t edging = 0;
};

struct TextRun {
    FontRef font;
    VxPaint paint;
    uint16_t capacity = 0;
    std::string name;
};

struct Op {
    OpKind kind = OpKind::kSave;
    std::string name;  // empty: unnamed
    VxPaint paint;
    VxMatrix matrix;         // concat
    VxRect rect;             // rect, round rect, arc oval
    float a = 0, b = 0;      // radii, arc angles, line end, draw position
    bool useCenter = false;  // arc
    uint32_t ref = 0;        // bitmap, bitmap typeface or typeface table index
    FontRef font;            // text blob, dynamic text
    uint16_t capacity = 0;   // dynamic text
    std::vector<uint16_t> glyphs;
    std::vector<VxPoint> positions;
    std::vector<TextRun> runs;  // circular text
    VxCircularTextParams circular;
};

enum class PropertyKind : uint8_t {
    kLocale = 1,
    kExpression = 2,
    kFormattedNumber = 3,
    kBinding = 4,
    kBitmapTextBinding = 5,
    kKeyValue = 6,
};

struct PropertyRecord {
    PropertyKind kind = PropertyKind::kExpression;
    uint16_t id = 0;      // expression id, formatted target, binding property
    uint16_t source = 0;  // formatted number source
    uint8_t type = 0;     // PropertyType or VxBindingType
    std::string text;     // expression, op name, key
    std::string value;    // annotation value
    VxNumberFormat format;
    VxNumberLocaleConfig locale;
    std::vector<VxBitmapTextGlyphBinding> glyphBindings;
};

// A bitmap a layout draws; `stored` ones live in the bitmap storage.
struct BitmapEntry {
    VxBitmap bitmap;
    bool stored = false;
};

class VxLayout {
  public:
    bool isBuilt() const { return built_; }
    const std::vector<Op>& ops() const { return ops_; }
    const std::vector<PropertyRecord>& properties() const { return properties_; }
    const std::vector<const VxTypeface*>& typefaces() const { return typefaces_; }
    const std::vector<BitmapEntry>& bitmaps() const { return bitmaps_; }
    const std::vector<VxBitmapTypeface>& bitmapTypefaces() const { return bitmapTypefaces_; }

  private:
    friend class VxLayoutBuilder;
    friend class RecordingCanvas;
    uint32_t TypefaceIndex(const VxTypeface* typeface);
    uint32_t BitmapIndex(const VxBitmap& bitmap, bool stored = false);
    uint32_t BitmapTypefaceIndex(const VxBitmapTypeface& typeface);
    FontRef Font(const VxFont& font);

    bool built_ = false;
    std::vector<Op> ops_;
    std::vector<PropertyRecord> properties_;
    std::vector<const VxTypeface*> typefaces_;
    std::vector<BitmapEntry> bitmaps_;
    std::vector<VxBitmapTypeface> bitmapTypefaces_;
};

class VxBitmapStorage;

// Copies one row of colour values, RGBA to BGRA.
using VxSwizzleProc = void (*)(uint32_t* dst, const uint32_t* src, int count);

class RecordingCanvas : public VxCanvas {
  public:
    explicit RecordingCanvas(VxLayout* layout) : VxCanvas(SIZE_MAX), layout_(layout) {}
    void drawRect(const VxRect& rect, const VxPaint& paint) override;
    void drawRoundRect(const VxRect& rect, float rx, float ry, const VxPaint& paint) override;
    void drawLine(float x0, float y0, float x1, float y1, const VxPaint& paint) override;
    void drawArc(const VxRect& oval, float startAngle, float sweepAngle, bool useCenter,
                 const VxPaint& paint) override;
    void drawBitmap(const VxBitmap& bitmap, float x, float y, const VxPaint& paint) override;
    void drawTextBlob(const std::shared_ptr<VxTextBlob>& blob, float x, float y,
                      const VxPaint& paint) override;
    Op& Add(OpKind kind, const VxPaint& paint, const std::string& name = {});

  protected:
    void onSave() override;
    void onRestore() override;
    void onConcat(const VxMatrix& m) override;

  private:
    friend class VxLayoutBuilder;
    VxLayout* layout_;
    bool quietConcat_ = false;  // writeConcat records its own op
};

class VxLayoutBuilder {
  public:
    VxLayoutBuilder(VxLayout* layout, VxBitmapStorage* bitmapStorage);

    VxCanvas* getCanvas() { return &canvas_; }

    // Properties and bindings (false after build()).
    bool writeBinding(const VxBinding& binding);
    bool writeExpressionProperty(uint16_t id, PropertyType type, const std::string& text,
                                 std::string* error);
    bool writeFormattedNumberProperty(uint16_t sourceId, uint16_t targetId,
                                      const VxNumberFormat& format);
    bool writeBitmapTextBinding(const std::string& opName,
                                const std::vector<VxBitmapTextGlyphBinding>& bindings);
    bool writeKeyValuePair(const std::string& key, const std::string& value);
    bool writeNumericLocaleConfig(const VxNumberLocaleConfig& config);

    // Named ops.
    void writeArc(const VxRect& oval, float startAngle, float sweepAngle, bool useCenter,
                  const VxPaint& paint, const std::string& name);
    void writeRect(const VxRect& rect, const VxPaint& paint, const std::string& name);
    void writeRoundRect(const VxRect& rect, float rx, float ry, const VxPaint& paint,
                        const std::string& name);
    void writeLine(float x0, float y0, float x1, float y1, const VxPaint& paint,
                   const std::string& name);
    void writeBitmap(const VxBitmap& bitmap, const VxPaint& paint, const std::string& name);
    // Concats m on the canvas and records it under name.
    void writeConcat(const VxMatrix& m, const std::string& name);
    void writeCircularText(const TextOpInfo* infos, size_t count,
                           const VxCircularTextParams& params);
    // Returns the op index for processId.
    size_t drawBitmapText(const uint16_t* glyphs, size_t count, float x, float y,
                          const VxBitmapTypeface& typeface, const VxPaint& paint);
    size_t drawDynamicText(const char* text, float x, float y, const VxFont& font,
                           const VxPaint& paint, uint16_t capacity, const std::string& name);
    // Copies the image during the call into a storage bitmap.
    bool drawBackgroundBitmap(const VxBitmap& bitmap, VxSwizzleProc swizzle);
    // Index of the last op recorded.
    size_t lastOp() const;
    // Names op `index`.
    void processId(const std::string& name, size_t index);

    // Ends recording; the layout then serialises.
    void build();

  private:
    bool open() const { return !layout_->built_; }
    VxLayout* layout_;
    VxBitmapStorage* storage_;
    RecordingCanvas canvas_;
};

}  // namespace pictra
