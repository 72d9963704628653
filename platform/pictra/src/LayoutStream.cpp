/*
 * Turns a built layout into the PXL1 byte stream, and turns such a stream into readable text
 * lines. Encode writes the tables, then the properties, then the ops through EncodeOp, with Writer
 * producing the bytes. Decode walks the records with Reader, whose first failure sticks, and hands
 * op records to DecodeOp. No record carries its total length, so a field added, moved or resized
 * on one side must change identically on the other, or everything after it is misread.
 */
#include "pictra/LayoutStream.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace pictra::stream {
namespace {

// Appends to a vector it does not own and which must outlive it. Integers go out low byte first
// whatever the byte order of the host.
class Writer {
  public:
    explicit Writer(std::vector<uint8_t>* out) : out_(out) {}
    void U8(uint8_t v) { out_->push_back(v); }
    void U16(uint16_t v) { Fixed(v, 2); }
    void U32(uint32_t v) { Fixed(v, 4); }
    // Seven bits per byte, lowest group first, with the top bit set while more follow: 300 becomes
    // AC 02. The do-while makes 0 come out as one 00 byte instead of nothing.
    void Var(uint32_t v) {
        do {
            uint8_t b = v & 0x7f;
            v >>= 7;
            U8(v != 0 ? (b | 0x80) : b);
        } while (v != 0);
    }
    void F32(float f) {
        uint32_t bits;
        // Copies the bit pattern without converting the value, so 1.0f is written as 00 00 80 3F.
        memcpy(&bits, &f, 4);
        U32(bits);
    }
    void Str(const std::string& s) { Raw(s.data(), s.size()); }
    void Raw(const void* data, size_t size) {
        // The length prefix is what lets Reader::Str find the end of the block; an empty block is
        // the single byte 00.
        Var(static_cast<uint32_t>(size));
        const auto* p = static_cast<const uint8_t*>(data);
        out_->insert(out_->end(), p, p + size);
    }
    void Paint(const VxPaint& p) {
        U32(p.color);
        F32(p.strokeWidth);
        U32(p.flags);
    }
    void Rect(const VxRect& r) {
        F32(r.left);
        F32(r.top);
        F32(r.right);
        F32(r.bottom);
    }
    void Font(const FontRef& f) {
        Var(f.typeface);
        // The cast keeps the two's complement bits of a negative size; the decoder casts back to
        // int16_t.
        U16(static_cast<uint16_t>(f.size));
        U32(f.edging);
    }

  private:
    void Fixed(uint32_t v, int n) {
        for (int i = 0; i < n; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t>* out_;
};

// Writes the op's tag, its name (a zero length when unnamed) and then just the fields its kind
// uses. A new OpKind needs a case here, one in DecodeOp and an entry in OpName's table.
void EncodeOp(Writer& w, const Op& op) {
    // The tag is the base plus the kind, so a rect (4) is written as 0x44 and an arc (7) as 0x47.
    w.U8(kOpBase + static_cast<uint8_t>(op.kind));
    w.Str(op.name);
    switch (op.kind) {
        case OpKind::kSave:
        case OpKind::kRestore:
            break;
        case OpKind::kConcat:
            for (float v : op.matrix.m) w.F32(v);
            break;
        case OpKind::kRect:
        // A line keeps its two end points in rect: left and top hold the first, right and bottom
        // the second.
        case OpKind::kLine:
            w.Rect(op.rect);
            w.Paint(op.paint);
            break;
        case OpKind::kRoundRect:
        case OpKind::kArc:
            w.Rect(op.rect);
            // a and b are the two radii of a round rect, but the start and sweep angles of an arc.
            w.F32(op.a);
            w.F32(op.b);
            if (op.kind == OpKind::kArc) w.U8(op.useCenter ? 1 : 0);
            w.Paint(op.paint);
            break;
        case OpKind::kBitmap:
        case OpKind::kBitmapText:
            // The index counts in the bitmap table for kBitmap and in the glyph-sprite table for
            // kBitmapText.
            w.Var(op.ref);
            w.F32(op.a);
            w.F32(op.b);
            w.Paint(op.paint);
            if (op.kind == OpKind::kBitmapText) {
                w.Var(static_cast<uint32_t>(op.glyphs.size()));
                for (uint16_t g : op.glyphs) w.U16(g);
            }
            break;
        case OpKind::kTextBlob:
            w.Font(op.font);
            w.F32(op.a);
            w.F32(op.b);
            w.Paint(op.paint);
            w.Var(static_cast<uint32_t>(op.glyphs.size()));
            // Glyphs and positions are interleaved under a single count, so op.positions must have
            // at least as many entries as op.glyphs.
            for (size_t i = 0; i < op.glyphs.size(); ++i) {
                w.U16(op.glyphs[i]);
                w.F32(op.positions[i].x);
                w.F32(op.positions[i].y);
            }
            break;
        case OpKind::kDynamicText:
            w.Font(op.font);
            w.F32(op.a);
            w.F32(op.b);
            w.Paint(op.paint);
            // No characters are written for a dynamic text, only how many it has room for.
            w.U16(op.capacity);
            break;
        case OpKind::kCircularText:
            w.F32(op.circular.centerX);
            w.F32(op.circular.centerY);
            w.F32(op.circular.radius);
            w.F32(op.circular.anchorDeg);
            w.U8(op.circular.counterClockwise ? 1 : 0);
            w.U8(op.circular.alignment);
            w.U32(op.circular.reserved);
            // Each run brings its own font, paint and name; the op's own paint is not written for
            // this kind.
            w.Var(static_cast<uint32_t>(op.runs.size()));
            for (const TextRun& run : op.runs) {
                w.Font(run.font);
                w.Paint(run.paint);
                w.U16(run.capacity);
                w.Str(run.name);
            }
            break;
        case OpKind::kBackgroundBitmap:
            w.Var(op.ref);
            break;
    }
}

}  // namespace

// Replaces the contents of out. When it returns false, out may already hold the start of a stream,
// so the caller must not use those bytes.
bool Encode(const VxLayout& layout, const VxBitmapStorage& storage, std::vector<uint8_t>* out) {
    out->clear();
    if (!layout.isBuilt()) return true;
    Writer w(out);
    for (char c : kMagic) w.U8(static_cast<uint8_t>(c));
    for (const VxTypeface* t : layout.typefaces()) {
        w.U8(kTypeface);
        // A null typeface still takes a record, with resource 0 and no bytes, because fonts refer
        // to typefaces by position and a skipped entry would shift the later ones.
        w.Var(t != nullptr ? t->resourceId() : 0);
        if (t != nullptr) {
            w.Raw(t->data(), t->length());
        } else {
            w.Var(0);
        }
    }
    for (const BitmapEntry& e : layout.bitmaps()) {
        const VxBitmap& b = e.bitmap;
        // A stored bitmap's pixels belong to the storage, so they are read only if the storage
        // still has that id at the same address; one released or moved since recording makes the
        // encoding fail.
        if (e.stored) {
            const VxBitmap* found = storage.find(b.id);
            if (found == nullptr || found->address != b.address) return false;
        }
        const size_t bpe = static_cast<size_t>(VxBytesPerElement(b.colorType));
        const size_t row = size_t(b.width) * bpe;
        // A null address is accepted only for a bitmap without pixels, and rowBytes must cover a
        // full row or the copy below would run from one row into the next.
        if ((b.address == nullptr && row * b.height != 0) || b.rowBytes < row) return false;
        w.U8(kBitmap);
        w.U16(b.width);
        w.U16(b.height);
        w.U8(b.colorType);
        // The length covers the packed rows, which lets the decoder read all of them as one
        // length-prefixed block.
        w.Var(static_cast<uint32_t>(row * b.height));
        for (uint32_t y = 0; y < b.height; ++y) {
            // Steps by rowBytes but copies only row bytes: a 3-pixel-wide RGB565 bitmap with
            // rowBytes 8 gives 6 bytes a row and drops 2 of padding.
            const auto* p = static_cast<const uint8_t*>(b.address) + size_t(y) * b.rowBytes;
            out->insert(out->end(), p, p + row);
        }
    }
    const auto& bitmaps = layout.bitmaps();
    for (const VxBitmapTypeface& t : layout.bitmapTypefaces()) {
        uint32_t bitmap = 0;
        // The strip is matched by pixel address, not by id, and the first table entry with that
        // address gives the index.
        while (bitmap < bitmaps.size() && bitmaps[bitmap].bitmap.address != t.bitmap.address) {
            ++bitmap;
        }
        w.U8(kBitmapTypeface);
        w.U16(t.cellWidth);
        w.U16(t.glyphHeight);
        w.U16(t.glyphCount);
        w.Var(bitmap);
        w.Var(static_cast<uint32_t>(t.glyphTableSize));
        for (size_t i = 0; i < t.glyphTableSize; ++i) w.U32(t.glyphTable[i]);
    }
    for (const PropertyRecord& p : layout.properties()) {
        switch (p.kind) {
            case PropertyKind::kLocale: {
                w.U8(kLocale);
                const VxNumberLocaleConfig& l = p.locale;
                // strnlen because a separator may fill all 4 bytes and leave no terminator. The
                // struct's pad byte is not written.
                w.Raw(l.decimalSeparator, strnlen(l.decimalSeparator, 4));
                w.Raw(l.groupingSeparator, strnlen(l.groupingSeparator, 4));
                w.Raw(l.plusSign, strnlen(l.plusSign, 8));
                w.Raw(l.minusSign, strnlen(l.minusSign, 8));
                w.U8(l.groupingSize);
                w.U8(l.secondaryGroupingSize);
                w.U8(l.minimumGroupingDigits);
                for (uint32_t d : l.digits) w.U32(d);
                break;
            }
            case PropertyKind::kExpression:
                w.U8(kExpression);
                w.U16(p.id);
                w.U8(p.type);
                w.Str(p.text);
                break;
            case PropertyKind::kFormattedNumber:
                w.U8(kFormattedNumber);
                // The source id goes before the target id; the decoder reads them in this order
                // although it prints the target first.
                w.U16(p.source);
                w.U16(p.id);
                w.U8(p.format.zeroPadDigits);
                w.U8(p.format.precision);
                w.U8(p.format.width);
                w.U8(p.format.option);
                break;
            case PropertyKind::kBinding:
                w.U8(kBinding);
                w.Str(p.text);
                w.U16(p.id);
                w.U8(p.type);
                break;
            case PropertyKind::kBitmapTextBinding:
                w.U8(kBitmapTextBinding);
                w.Str(p.text);
                w.Var(static_cast<uint32_t>(p.glyphBindings.size()));
                for (const auto& g : p.glyphBindings) {
                    w.Var(g.index);
                    w.U16(g.propertyId);
                }
                break;
            case PropertyKind::kKeyValue:
                w.U8(kKeyValue);
                w.Str(p.text);
                w.Str(p.value);
                break;
        }
    }
    for (const Op& op : layout.ops()) EncodeOp(w, op);
    w.U8(kEnd);
    return true;
}

// --- Decoder -----------------------------------------------------------------

namespace {

// Reads forward over bytes it does not own. After a failure each read returns zero or an empty
// string, so a caller may read a whole record and check ok() once, but loops driven by a count
// from the stream must test ok() themselves.
class Reader {
  public:
    Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return p_ >= end_; }
    const char* failure() const { return failure_; }
    uint8_t U8() { return static_cast<uint8_t>(Fixed(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Fixed(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Fixed(4)); }
    uint32_t Var() {
        uint32_t v = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            const uint8_t b = U8();
            if (!ok_) return 0;
            // The fifth byte has room for only bits 28 to 31, so its upper four bits, the
            // continuation bit included, must be clear. FF FF FF FF 0F is the largest value
            // accepted.
            if (shift == 28 && (b & 0xf0) != 0) return Fail("varint too long");
            v |= uint32_t(b & 0x7f) << shift;
            if ((b & 0x80) == 0) return v;
        }
        return Fail("varint too long");
    }
    float F32() {
        const uint32_t bits = U32();
        float f;
        memcpy(&f, &bits, 4);
        return f;
    }
    std::string Str() {
        const uint32_t n = Var();
        if (!ok_) return {};
        // Compared with the bytes left before anything is allocated, so a huge declared length
        // costs no memory and p_ never moves past end_.
        if (n > size_t(end_ - p_)) {
            Fail("length past the end");
            return {};
        }
        std::string s(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return s;
    }
    // Keeps the first reason only, since later failures merely follow from it, and moves to the
    // end so nothing more is consumed. The 0 lets integer readers return the call directly.
    uint32_t Fail(const char* why) {
        if (ok_) failure_ = why;
        ok_ = false;
        p_ = end_;
        return 0;
    }

  private:
    uint32_t Fixed(int n) {
        // The whole field must be present: with one byte left, a U16 fails and does not return
        // half a value.
        if (!ok_ || end_ - p_ < n) return Fail("truncated stream");
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v |= uint32_t(p_[i]) << (8 * i);
        p_ += n;
        return v;
    }
    const uint8_t* p_;
    const uint8_t* end_;
    bool ok_ = true;
    const char* failure_ = "";
};

// Declared apart from the definition because GCC does not take the attribute on a definition in
// this position. It makes the compiler check the arguments against the format string.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* fmt, ...) {
    // Output beyond 511 characters is cut off, so text of unbounded length is quoted and appended
    // by the callers and not passed through here.
    char buffer[512];
    va_list args;
    va_start(args, fmt);
    vsnprintf(buffer, sizeof(buffer), fmt, args);
    va_end(args);
    return buffer;
}

// Keeps each decoded line printable ASCII without line breaks, whatever bytes the stream holds; a
// UTF-8 é shows as \xc3\xa9.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    // Must be unsigned: where char is signed, bytes from 0x80 up would be negative and print with
    // extra f digits.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            out += Format("\\x%02x", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Paint(Reader& r) {
    // Read into locals first, because C++ leaves the evaluation order of function arguments open
    // and reads inside the call could swap fields. The other record readers do the same.
    const uint32_t color = r.U32();
    const float stroke = r.F32();
    const uint32_t flags = r.U32();
    return Format("color=#%08x stroke=%g flags=0x%x", color, stroke, flags);
}

std::string Rect(Reader& r) {
    const float a = r.F32(), b = r.F32(), c = r.F32(), d = r.F32();
    return Format("(%g,%g,%g,%g)", a, b, c, d);
}

std::string Font(Reader& r) {
    const uint32_t typeface = r.Var();
    const int16_t size = static_cast<int16_t>(r.U16());
    const uint32_t edging = r.U32();
    return Format("font=#%u size=%d edging=%u", typeface, size, edging);
}

const char* BindingTypeName(uint8_t t) {
    // Indexed by VxBindingType. The placeholders for 7 to 9 keep color at 10, and a value above 13
    // prints as "?" without failing the stream.
    static const char* kNames[] = {"scaleX", "skewX", "transX", "skewY", "scaleY",
                                   "transY", "text",  "?7",     "?8",    "?9",
                                   "color",  "sweep", "width",  "height"};
    return t < sizeof(kNames) / sizeof(kNames[0]) ? kNames[t] : "?";
}

const char* OpName(uint8_t kind) {
    // Indexed by OpKind, so the order must follow the enum. Entry 0 only fills the unused slot; a
    // null result tells Decode that the kind is unknown.
    static const char* kNames[] = {
        "?",          "save",        "restore",       "concat",           "rect",
        "round-rect", "line",        "arc",           "bitmap",           "text-blob",
        "dyn-text",   "bitmap-text", "circular-text", "background-bitmap"};
    return kind < sizeof(kNames) / sizeof(kNames[0]) ? kNames[kind] : nullptr;
}

// Expects the tag to be consumed already and kind to have a name, which Decode checks first. On a
// failed read it still returns a partial line, which Decode throws away.
std::string DecodeOp(Reader& r, uint8_t kind) {
    std::string line = Format("op %s", OpName(kind));
    const std::string name = r.Str();
    if (!name.empty()) line += " name=" + Quote(name);
    switch (static_cast<OpKind>(kind)) {
        case OpKind::kSave:
        case OpKind::kRestore:
            break;
        case OpKind::kConcat: {
            float m[9];
            for (float& v : m) v = r.F32();
            line += Format(" [%g %g %g; %g %g %g; %g %g %g]", m[0], m[1], m[2], m[3], m[4], m[5],
                           m[6], m[7], m[8]);
            break;
        }
        case OpKind::kRect:
            line += " " + Rect(r);
            line += " " + Paint(r);
            break;
        case OpKind::kLine: {
            const float x0 = r.F32(), y0 = r.F32(), x1 = r.F32(), y1 = r.F32();
            line += Format(" (%g,%g)-(%g,%g) ", x0, y0, x1, y1) + Paint(r);
            break;
        }
        case OpKind::kRoundRect: {
            line += " " + Rect(r);
            const float rx = r.F32(), ry = r.F32();
            line += Format(" radii=%g,%g ", rx, ry) + Paint(r);
            break;
        }
        case OpKind::kArc: {
            line += " " + Rect(r);
            const float start = r.F32(), sweep = r.F32();
            const uint8_t center = r.U8();
            // The radii, angles and other plain fields are read in earlier statements, so the
            // paint, which follows them in the stream, is read last.
            line += Format(" start=%g sweep=%g center=%u ", start, sweep, center) + Paint(r);
            break;
        }
        case OpKind::kBitmap:
        case OpKind::kBitmapText: {
            const uint32_t ref = r.Var();
            const float x = r.F32(), y = r.F32();
            line += Format(" %s#%u at (%g,%g) ",
                           kind == uint8_t(OpKind::kBitmap) ? "bitmap" : "sprites", ref, x, y) +
                    Paint(r);
            if (kind == uint8_t(OpKind::kBitmapText)) {
                const uint32_t n = r.Var();
                line += " glyphs=[";
                // The count comes from the stream and can be up to 4294967295; testing ok() ends
                // the loop at the first glyph that is not there.
                for (uint32_t i = 0; i < n && r.ok(); ++i) {
                    line += Format(i ? ",%u" : "%u", r.U16());
                }
                line += "]";
            }
            break;
        }
        case OpKind::kTextBlob: {
            line += " " + Font(r);
            const float x = r.F32(), y = r.F32();
            line += Format(" at (%g,%g) ", x, y) + Paint(r);
            const uint32_t n = r.Var();
            line += " glyphs=[";
            for (uint32_t i = 0; i < n && r.ok(); ++i) {
                const uint16_t g = r.U16();
                const float gx = r.F32(), gy = r.F32();
                line += Format(i ? " %u@%g,%g" : "%u@%g,%g", g, gx, gy);
            }
            line += "]";
            break;
        }
        case OpKind::kDynamicText: {
            line += " " + Font(r);
            const float x = r.F32(), y = r.F32();
            line += Format(" at (%g,%g) ", x, y) + Paint(r);
            line += Format(" capacity=%u", r.U16());
            break;
        }
        case OpKind::kCircularText: {
            const float cx = r.F32(), cy = r.F32(), radius = r.F32(), anchor = r.F32();
            const uint8_t ccw = r.U8(), align = r.U8();
            const uint32_t reserved = r.U32();
            line += Format(" center=(%g,%g) radius=%g anchor=%g ccw=%u align=%u reserved=%u", cx,
                           cy, radius, anchor, ccw, align, reserved);
            const uint32_t n = r.Var();
            for (uint32_t i = 0; i < n && r.ok(); ++i) {
                line += " {" + Font(r);
                line += " " + Paint(r);
                line += Format(" capacity=%u", r.U16());
                // The run's name is printed even when empty, unlike the op's own name above.
                line += " name=" + Quote(r.Str()) + "}";
            }
            break;
        }
        case OpKind::kBackgroundBitmap:
            line += Format(" bitmap#%u", r.Var());
            break;
    }
    return line;
}

}  // namespace

// Starts by emptying lines. On failure lines keeps the records decoded before the bad one, and on
// success *error is not touched.
bool Decode(const uint8_t* data, size_t size, std::vector<std::string>* lines, std::string* error) {
    lines->clear();
    // Tested before the magic, so data is not read at all when size is 0.
    if (size == 0) return true;  // an unbuilt layout
    if (size < 4 || memcmp(data, kMagic, 4) != 0) {
        *error = "not a layout stream (magic)";
        return false;
    }
    Reader r(data + 4, size - 4);
    // Running table positions: the printed numbers are the ones that ops and sprite records refer
    // to.
    uint32_t typefaces = 0, bitmaps = 0, sprites = 0;
    while (r.ok()) {
        // A stream that stops without an end record fails at this read and is reported as
        // "truncated stream".
        const uint8_t tag = r.U8();
        if (!r.ok()) break;
        if (tag == kEnd) {
            // The end record has to be the last byte, so a valid stream followed by anything else
            // is rejected.
            if (!r.atEnd()) {
                *error = "bytes after the end record";
                return false;
            }
            return true;
        }
        std::string line;
        switch (tag) {
            case kTypeface: {
                const uint32_t resource = r.Var();
                const std::string bytes = r.Str();
                line = Format("typeface #%u resource=%u ttf=%zu bytes", typefaces++, resource,
                              bytes.size());
                break;
            }
            case kBitmap: {
                const uint16_t w = r.U16(), h = r.U16();
                const uint8_t type = r.U8();
                const std::string pixels = r.Str();
                uint32_t sum = 2166136261u;  // FNV-1a of the pixels
                // Unsigned arithmetic wraps modulo 2^32 by definition, so the sum is the same on
                // every platform; a bitmap without pixels prints fnv=811c9dc5.
                for (unsigned char c : pixels) sum = (sum ^ c) * 16777619u;
                line = Format("bitmap #%u %ux%u type=%u pixels=%zu fnv=%08x", bitmaps++, w, h, type,
                              pixels.size(), sum);
                // The header and the block length must agree: 2x3 in RGB565 needs 2 * 3 * 2 = 12
                // bytes. A colour type of 0 bytes per element passes only with no pixels.
                if (r.ok() && size_t(w) * h * VxBytesPerElement(type) != pixels.size()) {
                    r.Fail("bitmap size does not match its pixels");
                }
                break;
            }
            case kBitmapTypeface: {
                const uint16_t cell = r.U16(), height = r.U16(), count = r.U16();
                const uint32_t bitmap = r.Var();
                const uint32_t n = r.Var();
                line = Format("sprites #%u cell=%u height=%u glyphs=%u bitmap#%u table=[",
                              sprites++, cell, height, count, bitmap);
                for (uint32_t i = 0; i < n && r.ok(); ++i)
                    line += Format(i ? ",%u" : "%u", r.U32());
                line += "]";
                break;
            }
            case kLocale: {
                const std::string dec = r.Str(), group = r.Str(), plus = r.Str(), minus = r.Str();
                const uint8_t g1 = r.U8(), g2 = r.U8(), min = r.U8();
                line = "locale decimal=" + Quote(dec) + " grouping=" + Quote(group) +
                       " plus=" + Quote(plus) + " minus=" + Quote(minus) +
                       Format(" sizes=%u/%u min=%u digits=", g1, g2, min);
                // Always ten code points with no count in front, one for each digit from 0 to 9;
                // an ASCII zero prints as U+0030.
                for (int i = 0; i < 10; ++i) line += Format(i ? ",U+%04X" : "U+%04X", r.U32());
                break;
            }
            case kExpression: {
                const uint16_t id = r.U16();
                const uint8_t type = r.U8();
                line = Format("expression {%u} type=%u ", id, type) + Quote(r.Str());
                break;
            }
            case kFormattedNumber: {
                const uint16_t source = r.U16(), target = r.U16();
                const uint8_t pad = r.U8(), precision = r.U8(), width = r.U8(), option = r.U8();
                line = Format("formatted {%u} from {%u} pad=%u precision=%u width=%u option=%u",
                              target, source, pad, precision, width, option);
                break;
            }
            case kBinding: {
                const std::string op = r.Str();
                const uint16_t id = r.U16();
                const uint8_t type = r.U8();
                // Type 11 on an op named ring with property 12 reads: binding "ring".sweep = {12}.
                line = "binding " + Quote(op) + Format(".%s = {%u}", BindingTypeName(type), id);
                break;
            }
            case kBitmapTextBinding: {
                line = "glyph-binding " + Quote(r.Str());
                const uint32_t n = r.Var();
                for (uint32_t i = 0; i < n && r.ok(); ++i) {
                    // Taken in its own statement so that the index is read before the property id
                    // that follows it.
                    const uint32_t index = r.Var();
                    line += Format(" [%u]={%u}", index, r.U16());
                }
                break;
            }
            case kKeyValue: {
                const std::string key = r.Str();
                line = "annotation " + Quote(key) + " = " + Quote(r.Str());
                break;
            }
            default:
                // The strict comparison keeps out 0x40 itself, whose kind 0 has a placeholder
                // name. 0x4d is the last known op, and 0x4e gets a null name and is rejected.
                if (tag > kOpBase && OpName(tag - kOpBase) != nullptr) {
                    line = DecodeOp(r, static_cast<uint8_t>(tag - kOpBase));
                } else {
                    *error = Format("unknown record tag 0x%02x", tag);
                    return false;
                }
        }
        // A record that failed part way is dropped here, so lines holds complete records only.
        if (!r.ok()) break;
        lines->push_back(std::move(line));
    }
    *error = r.ok() ? "missing end record" : r.failure();
    return false;
}

}  // namespace pictra::stream
