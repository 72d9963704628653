/*
 * Records drawing calls and property writes into a VxLayout that can later be encoded. Drawing
 * goes through the recording canvas, which appends ops to layout_->ops_, while the builder's
 * property writers append to layout_->properties_. Typefaces, bitmaps and sprite typefaces are
 * kept in tables, and ops refer to them by index. Builder and canvas share one layout, so the
 * builder can name an op right after the canvas has added it. build() comes last and marks the
 * layout as complete.
 */
#include <cstring>
#include <vector>

#include "pictra/VxBitmapStorage.h"
#include "pictra/VxExpression.h"
#include "pictra/VxLayout.h"

namespace pictra {

// Matches by pointer, so two typeface objects made from the same bytes take two slots. The table
// stores the bare pointer and does not own the typeface.
uint32_t VxLayout::TypefaceIndex(const VxTypeface* typeface) {
    for (size_t i = 0; i < typefaces_.size(); ++i) {
        if (typefaces_[i] == typeface) return static_cast<uint32_t>(i);
    }
    typefaces_.push_back(typeface);
    return static_cast<uint32_t>(typefaces_.size() - 1);
}

// The key is the pixel address, the geometry and the stored flag. Pixel contents are not compared,
// and neither is the id: on a match the entry keeps the id it was first added with.
uint32_t VxLayout::BitmapIndex(const VxBitmap& b, bool stored) {
    for (size_t i = 0; i < bitmaps_.size(); ++i) {
        const VxBitmap& e = bitmaps_[i].bitmap;
        if (e.address == b.address && e.rowBytes == b.rowBytes && e.width == b.width &&
            e.height == b.height && e.colorType == b.colorType && bitmaps_[i].stored == stored) {
            return static_cast<uint32_t>(i);
        }
    }
    bitmaps_.push_back({b, stored});
    return static_cast<uint32_t>(bitmaps_.size() - 1);
}

// The entry is a copy of t that still points to the caller's glyph table, so that memory has to
// outlive the layout's use of it.
uint32_t VxLayout::BitmapTypefaceIndex(const VxBitmapTypeface& t) {
    for (size_t i = 0; i < bitmapTypefaces_.size(); ++i) {
        const VxBitmapTypeface& e = bitmapTypefaces_[i];
        if (e.glyphTable == t.glyphTable && e.bitmap.address == t.bitmap.address &&
            e.cellWidth == t.cellWidth && e.glyphCount == t.glyphCount) {
            return static_cast<uint32_t>(i);
        }
    }
    // Enters the sprite sheet in the bitmap table too, giving it a slot at the time of its first
    // use. The index is not needed here.
    BitmapIndex(t.bitmap);
    bitmapTypefaces_.push_back(t);
    return static_cast<uint32_t>(bitmapTypefaces_.size() - 1);
}

FontRef VxLayout::Font(const VxFont& font) {
    return FontRef{TypefaceIndex(font.typeface()), font.size(), font.edging};
}

// The reference is meant to be filled in at once. Adding another op can move the stored elements
// and leave it dangling.
Op& RecordingCanvas::Add(OpKind kind, const VxPaint& paint, const std::string& name) {
    layout_->ops_.emplace_back();
    Op& op = layout_->ops_.back();
    op.kind = kind;
    op.paint = paint;
    op.name = name;
    return op;
}

void RecordingCanvas::onSave() { Add(OpKind::kSave, {}); }
void RecordingCanvas::onRestore() { Add(OpKind::kRestore, {}); }
void RecordingCanvas::onConcat(const VxMatrix& m) {
    // A translate on the canvas arrives here as a matrix as well: translate(10, 20) is recorded as
    // 1 0 10; 0 1 20; 0 0 1.
    if (!quietConcat_) Add(OpKind::kConcat, {}).matrix = m;
}

void RecordingCanvas::drawRect(const VxRect& rect, const VxPaint& paint) {
    Add(OpKind::kRect, paint).rect = rect;
}

void RecordingCanvas::drawRoundRect(const VxRect& rect, float rx, float ry, const VxPaint& paint) {
    Op& op = Add(OpKind::kRoundRect, paint);
    op.rect = rect;
    // The fields a and b are shared by several op kinds: corner radii here, start and sweep angles
    // for an arc, and the x and y position for bitmaps and text.
    op.a = rx;
    op.b = ry;
}

void RecordingCanvas::drawLine(float x0, float y0, float x1, float y1, const VxPaint& paint) {
    Op& op = Add(OpKind::kLine, paint);
    // The rect carries the two end points in drawing order and is not sorted, so a line from (5,
    // 5) to (0, 0) is kept as {5, 5, 0, 0}.
    op.rect = {x0, y0, x1, y1};
}

void RecordingCanvas::drawArc(const VxRect& oval, float start, float sweep, bool useCenter,
                              const VxPaint& paint) {
    Op& op = Add(OpKind::kArc, paint);
    op.rect = oval;
    op.a = start;
    op.b = sweep;
    op.useCenter = useCenter;
}

void RecordingCanvas::drawBitmap(const VxBitmap& bitmap, float x, float y, const VxPaint& paint) {
    const uint32_t index = layout_->BitmapIndex(bitmap);
    Op& op = Add(OpKind::kBitmap, paint);
    op.ref = index;
    op.a = x;
    op.b = y;
}

void RecordingCanvas::drawTextBlob(const std::shared_ptr<VxTextBlob>& blob, float x, float y,
                                   const VxPaint& paint) {
    // Nothing is recorded for a null blob, so ops_ does not grow and its last element is still the
    // op before this call.
    if (blob == nullptr) return;
    const FontRef font = layout_->Font(blob->font());
    Op& op = Add(OpKind::kTextBlob, paint);
    op.font = font;
    op.glyphs = blob->glyphs();
    op.positions = blob->positions();
    op.a = x;
    op.b = y;
}

// The canvas gets the same layout as the builder. The write functions depend on this when they
// reach the op just drawn through layout_->ops_.back().
VxLayoutBuilder::VxLayoutBuilder(VxLayout* layout, VxBitmapStorage* bitmapStorage)
    : layout_(layout), storage_(bitmapStorage), canvas_(layout) {}

// Like the other property writers, it returns false and leaves the layout unchanged when open()
// refuses.
bool VxLayoutBuilder::writeBinding(const VxBinding& binding) {
    if (!open()) return false;
    PropertyRecord r;
    r.kind = PropertyKind::kBinding;
    r.id = binding.propertyId;
    r.type = static_cast<uint8_t>(binding.type);
    r.text = binding.opName;
    layout_->properties_.push_back(std::move(r));
    return true;
}

bool VxLayoutBuilder::writeExpressionProperty(uint16_t id, PropertyType type,
                                              const std::string& text, std::string* error) {
    std::string ignored;
    // Points error at a local string when the caller passes null, so the code below can write to
    // it without checking.
    if (error == nullptr) error = &ignored;
    if (!open()) {
        *error = "layout already built";
        return false;
    }
    // Parsing serves as validation here. The parsed tree is dropped and the source text is stored,
    // so text such as "(1" is refused before a record exists.
    if (VxExpression::Parse(text, error) == nullptr) return false;
    PropertyRecord r;
    r.kind = PropertyKind::kExpression;
    r.id = id;
    r.type = type;
    r.text = text;
    layout_->properties_.push_back(std::move(r));
    return true;
}

bool VxLayoutBuilder::writeFormattedNumberProperty(uint16_t sourceId, uint16_t targetId,
                                                   const VxNumberFormat& format) {
    if (!open()) return false;
    PropertyRecord r;
    r.kind = PropertyKind::kFormattedNumber;
    // The record's id is the property that receives the formatted text; the number to be formatted
    // is named by source.
    r.id = targetId;
    r.source = sourceId;
    r.format = format;
    layout_->properties_.push_back(std::move(r));
    return true;
}

bool VxLayoutBuilder::writeBitmapTextBinding(
    const std::string& opName, const std::vector<VxBitmapTextGlyphBinding>& bindings) {
    if (!open()) return false;
    PropertyRecord r;
    r.kind = PropertyKind::kBitmapTextBinding;
    r.text = opName;
    r.glyphBindings = bindings;
    layout_->properties_.push_back(std::move(r));
    return true;
}

bool VxLayoutBuilder::writeKeyValuePair(const std::string& key, const std::string& value) {
    if (!open()) return false;
    PropertyRecord r;
    r.kind = PropertyKind::kKeyValue;
    r.text = key;
    r.value = value;
    layout_->properties_.push_back(std::move(r));
    return true;
}

bool VxLayoutBuilder::writeNumericLocaleConfig(const VxNumberLocaleConfig& config) {
    if (!open()) return false;
    PropertyRecord r;
    r.kind = PropertyKind::kLocale;
    r.locale = config;
    layout_->properties_.push_back(std::move(r));
    return true;
}

void VxLayoutBuilder::writeArc(const VxRect& oval, float start, float sweep, bool useCenter,
                               const VxPaint& paint, const std::string& name) {
    canvas_.drawArc(oval, start, sweep, useCenter, paint);
    // The canvas call takes no name, so the name is added afterwards. This works because the draw
    // call appends exactly one op, which is then the last one.
    layout_->ops_.back().name = name;
}

void VxLayoutBuilder::writeRect(const VxRect& rect, const VxPaint& paint, const std::string& name) {
    canvas_.drawRect(rect, paint);
    layout_->ops_.back().name = name;
}

void VxLayoutBuilder::writeRoundRect(const VxRect& rect, float rx, float ry, const VxPaint& paint,
                                     const std::string& name) {
    canvas_.drawRoundRect(rect, rx, ry, paint);
    layout_->ops_.back().name = name;
}

void VxLayoutBuilder::writeLine(float x0, float y0, float x1, float y1, const VxPaint& paint,
                                const std::string& name) {
    canvas_.drawLine(x0, y0, x1, y1, paint);
    layout_->ops_.back().name = name;
}

void VxLayoutBuilder::writeBitmap(const VxBitmap& bitmap, const VxPaint& paint,
                                  const std::string& name) {
    // Recorded at (0, 0), which leaves the placement to the matrix in force, for example one set
    // by writeConcat.
    canvas_.drawBitmap(bitmap, 0, 0, paint);
    layout_->ops_.back().name = name;
}

void VxLayoutBuilder::writeConcat(const VxMatrix& m, const std::string& name) {
    // concat() still has to run so that the canvas keeps its own matrix up to date, but the op it
    // would record is suppressed. Without the flag the layout would hold two concat ops for one
    // call, one of them unnamed.
    canvas_.quietConcat_ = true;
    canvas_.concat(m);
    canvas_.quietConcat_ = false;
    Op& op = canvas_.Add(OpKind::kConcat, {}, name);
    op.matrix = m;
}

void VxLayoutBuilder::writeCircularText(const TextOpInfo* infos, size_t count,
                                        const VxCircularTextParams& params) {
    // One run is built for each info, and Font() may add typefaces to the layout on the way. A
    // count of zero gives an op with no runs.
    std::vector<TextRun> runs;
    for (size_t i = 0; i < count; ++i) {
        runs.push_back(
            {layout_->Font(infos[i].font), infos[i].paint, infos[i].capacity, infos[i].name});
    }
    Op& op = canvas_.Add(OpKind::kCircularText, {});
    op.runs = std::move(runs);
    op.circular = params;
}

// Copies the glyph numbers into the op and returns the op's index, which processId() accepts for
// naming it later.
size_t VxLayoutBuilder::drawBitmapText(const uint16_t* glyphs, size_t count, float x, float y,
                                       const VxBitmapTypeface& typeface, const VxPaint& paint) {
    const uint32_t index = layout_->BitmapTypefaceIndex(typeface);
    Op& op = canvas_.Add(OpKind::kBitmapText, paint);
    op.ref = index;
    op.glyphs.assign(glyphs, glyphs + count);
    op.a = x;
    op.b = y;
    return lastOp();
}

size_t VxLayoutBuilder::drawDynamicText(const char* text, float x, float y, const VxFont& font,
                                        const VxPaint& paint, uint16_t capacity,
                                        const std::string& name) {
    const FontRef ref = layout_->Font(font);
    Op& op = canvas_.Add(OpKind::kDynamicText, paint, name);
    op.font = ref;
    op.capacity = capacity;
    op.a = x;
    op.b = y;
    if (text != nullptr) {
        // Stores one entry per byte, so a two-byte UTF-8 character yields two. Going through
        // uint8_t keeps high bytes positive where char is signed: 0xC3 stays 0x00C3 and does not
        // become 0xFFC3.
        for (const char* c = text; *c != '\0'; ++c) op.glyphs.push_back(uint8_t(*c));
    }
    return lastOp();
}

// Copies the pixels into the bitmap storage and records an op that refers to the copy, so the
// caller's pixels are not needed afterwards. Each failure returns before an op is added.
bool VxLayoutBuilder::drawBackgroundBitmap(const VxBitmap& bitmap, VxSwizzleProc swizzle) {
    const int bpe = VxBytesPerElement(bitmap.colorType);
    // A row must hold at least its visible pixels: a bitmap 2 wide with 4 bytes per element needs
    // rowBytes of 8 or more. An unknown colour type has bpe 0 and is refused.
    if (storage_ == nullptr || bitmap.address == nullptr || bpe == 0 ||
        bitmap.rowBytes < uint32_t(bitmap.width) * bpe) {
        return false;
    }
    const VxBitmap* stored =
        storage_->allocate(bitmap.id, bitmap.width, bitmap.height, bitmap.colorType);
    if (stored == nullptr || stored->address == nullptr) return false;
    // The storage hands out a const bitmap, but its pixels have yet to be filled, so the const is
    // cast away for this copy.
    auto* dst = static_cast<uint8_t*>(const_cast<void*>(stored->address));
    const auto* src = static_cast<const uint8_t*>(bitmap.address);
    for (uint32_t y = 0; y < bitmap.height; ++y) {
        // Source and destination rows are located by their own strides, because either may have
        // padding at the end of a row. Padding is not copied.
        uint8_t* d = dst + size_t(y) * stored->rowBytes;
        const uint8_t* s = src + size_t(y) * bitmap.rowBytes;
        // The swizzle works on 32-bit pixels, so it is skipped for 1 and 2 byte elements and their
        // rows are copied as they are.
        if (bpe == 4 && swizzle != nullptr) {
            // The row passes through 32-bit buffers because neither byte pointer is known to be
            // aligned for uint32_t access.
            std::vector<uint32_t> in(bitmap.width), out(bitmap.width);
            memcpy(in.data(), s, size_t(bitmap.width) * 4);
            swizzle(out.data(), in.data(), bitmap.width);
            memcpy(d, out.data(), size_t(bitmap.width) * 4);
        } else {
            memcpy(d, s, size_t(bitmap.width) * bpe);
        }
    }
    // Marks the entry as storage-owned, which keeps it apart from an entry for caller memory with
    // the same address and shape.
    const uint32_t index = layout_->BitmapIndex(*stored, true);
    canvas_.Add(OpKind::kBackgroundBitmap, {}).ref = index;
    return true;
}

// Returns 0 for an empty list as well as for the first op. The draw functions call it straight
// after adding an op, where the result is unambiguous.
size_t VxLayoutBuilder::lastOp() const {
    return layout_->ops_.empty() ? 0 : layout_->ops_.size() - 1;
}

// Names an op after the fact; an index beyond the list is ignored.
void VxLayoutBuilder::processId(const std::string& name, size_t index) {
    if (index < layout_->ops_.size()) layout_->ops_[index].name = name;
}

void VxLayoutBuilder::build() { layout_->built_ = true; }

}  // namespace pictra
