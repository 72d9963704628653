// Layout recording, the stream it encodes to, packets and the decoder.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>

#include "pictra/LayoutStream.h"
#include "pictra/VxLayout.h"
#include "pictra/VxLayoutPacketizer.h"

namespace pictra {
namespace {

// Keeps bitmap headers and pixel buffers in two maps under the same id. Map nodes do not move, so
// a returned header pointer stays valid while other ids are added, until its own id is released or
// the storage is reset.
class MapStorage : public VxBitmapStorage {
  public:
    const VxBitmap* allocate(uint32_t id, uint16_t w, uint16_t h, VxColorInfo c) override {
        const uint32_t rowBytes = uint32_t(VxBytesPerElement(c)) * w;
        // Sizes and zeroes the buffer before its address is put into the header. Doing it later
        // could leave the header with a stale pointer.
        buffers_[id].assign(size_t(rowBytes) * h, 0);
        bitmaps_[id] = {buffers_[id].data(), rowBytes, w, h, c, VxBitmapAssignId(id)};
        return &bitmaps_[id];
    }
    void release(const VxBitmap& b) override {
        const uint32_t id = b.id;  // b may live in the map
        bitmaps_.erase(id);
        buffers_.erase(id);
    }
    const VxBitmap* find(uint32_t id) const override {
        auto it = bitmaps_.find(id);
        return it == bitmaps_.end() ? nullptr : &it->second;
    }
    void reset() override {
        bitmaps_.clear();
        buffers_.clear();
    }
    bool isEmpty() const override { return bitmaps_.empty(); }
    // Needs a non-empty storage, so isEmpty() has to be checked first.
    const VxBitmap* first() const override { return &bitmaps_.begin()->second; }
    bool next(Iterator& it) const override {
        if (it == nullptr) return false;
        // Walks in ascending id order by looking up the first key above the current id. The
        // iterator is the bitmap pointer itself and becomes null at the end.
        auto n = bitmaps_.upper_bound(it->id);
        it = n == bitmaps_.end() ? nullptr : &n->second;
        return it != nullptr;
    }

  private:
    std::map<uint32_t, VxBitmap> bitmaps_;
    std::map<uint32_t, std::vector<uint8_t>> buffers_;
};

// Drains a packetizer and joins the packets, which gives back the encoded stream as one piece.
std::vector<uint8_t> Stream(const VxLayout& layout, const VxBitmapStorage& storage) {
    VxLayoutPacketizer packetizer(layout, storage);
    std::vector<uint8_t> out;
    uint8_t buffer[kVxPacketCapacity];
    while (!packetizer.finished()) {
        Packet p{buffer, sizeof(buffer), 0};
        EXPECT_TRUE(packetizer.nextPacket(p));
        EXPECT_GT(p.length, 0u);
        out.insert(out.end(), buffer, buffer + p.length);
    }
    return out;
}

// Decodes a stream that is expected to be valid; the decoder's message is shown if it is not.
std::vector<std::string> Lines(const std::vector<uint8_t>& stream) {
    std::vector<std::string> lines;
    std::string error;
    EXPECT_TRUE(stream::Decode(stream.data(), stream.size(), &lines, &error)) << error;
    return lines;
}

// A small face; `mutate` changes one thing before it is recorded.
struct Face {
    std::string opName = "op0";
    float sweep = 90;
    uint32_t flags = 0x21;
    std::string expression = "({1})+(5)";
    uint32_t pixel = 0x11223344;
    std::vector<uint32_t> glyphTable = {10, 11, 12};
    uint32_t spriteId = 0;  // 0: from the counter, as the service does

    // The order of calls fixes the table indexes seen in the decoded text: the drawn bitmap is #0,
    // the sprite sheet #1 and the stored background copy #2.
    std::vector<uint8_t> Record(MapStorage& storage, VxLayout& layout) {
        VxLayoutBuilder builder(&layout, &storage);
        VxNumberLocaleConfig locale;
        locale.decimalSeparator[0] = '.';
        builder.writeNumericLocaleConfig(locale);
        std::string error;
        // Property 96 is defined by the expression here, and the binding below uses it to drive
        // the sweep of the op called opName.
        EXPECT_TRUE(builder.writeExpressionProperty(96, 9, expression, &error)) << error;
        builder.writeBinding({opName, 96, VxBindingType::kSweep});
        builder.writeKeyValuePair("face", "demo");
        VxCanvas* canvas = builder.getCanvas();
        canvas->save();
        canvas->translate(10, 20);
        builder.writeArc(VxRect::MakeWH(50, 50), 0, sweep, false, {0xff0000ff, 3, flags}, opName);
        canvas->restore();
        // The layout keeps the address of these pixels and not a copy, so they must be set before
        // encoding and stay in place until it is done.
        pixels[0] = pixel;
        canvas->drawBitmap({pixels, 8, 2, 1, kVxRGBA8888, 5}, 0, 0, {});
        VxBitmapTypeface sprites;
        sprites.cellWidth = 16;
        sprites.glyphHeight = 1;
        sprites.glyphCount = 3;
        sprites.glyphTable = glyphTable.data();
        sprites.glyphTableSize = glyphTable.size();
        // Three cells of 16 one-byte pixels make the row 48 bytes. With spriteId 0 the id comes
        // from the process counter and changes from run to run.
        sprites.bitmap = {sheet, 48, 48, 1, kVxAlpha8, VxBitmapAssignId(spriteId)};
        const uint16_t glyphs[2] = {1, 2};
        builder.drawBitmapText(glyphs, 2, 0, 0, sprites, {});
        // Uses the same source pixels as the first bitmap, but the copy in storage gets its own
        // table entry.
        builder.drawBackgroundBitmap({pixels, 8, 2, 1, kVxRGBA8888, 77},
                                     [](uint32_t* d, const uint32_t* s, int n) {
                                         // Changes the pixels visibly, 0x11223344 to 0x11dd33bb,
                                         // so the hash of bitmap #2 differs from that of #0 and
                                         // shows that the swizzle ran.
                                         for (int i = 0; i < n; ++i) d[i] = s[i] ^ 0xff00ff;
                                     });
        builder.build();
        return Stream(layout, storage);
    }
    uint32_t pixels[2] = {0, 0x55667788};
    uint8_t sheet[48] = {};
};

TEST(LayoutStream, UnbuiltLayoutHasNoPackets) {
    VxLayout layout;
    MapStorage storage;
    VxLayoutBuilder builder(&layout, &storage);
    builder.getCanvas()->drawRect(VxRect::MakeWH(1, 1), {});
    // Without build() there is nothing to send: the packetizer is finished from the start, and
    // nextPacket() sets the length to 0 and returns false.
    VxLayoutPacketizer packetizer(layout, storage);
    EXPECT_TRUE(packetizer.finished());
    uint8_t buffer[kVxPacketCapacity];
    Packet p{buffer, sizeof(buffer), 0};
    EXPECT_FALSE(packetizer.nextPacket(p));
    EXPECT_EQ(p.length, 0u);
}

TEST(LayoutStream, DecodesTheRecordedFace) {
    MapStorage storage;
    VxLayout layout;
    Face face;
    const auto lines = Lines(face.Record(storage, layout));
    // Tables come first in the stream, then the properties in the order written, then the ops. The
    // translate shows up as a concat, and locale fields left unset print as empty or zero.
    const std::vector<std::string> want = {
        "bitmap #0 2x1 type=4 pixels=8 fnv=199c0395",
        "bitmap #1 48x1 type=1 pixels=48 fnv=c655ff85",
        "bitmap #2 2x1 type=4 pixels=8 fnv=5838c40d",
        "sprites #0 cell=16 height=1 glyphs=3 bitmap#1 table=[10,11,12]",
        "locale decimal=\".\" grouping=\"\" plus=\"\" minus=\"\" sizes=0/0 min=0 "
        "digits=U+0000,U+0000,U+0000,U+0000,U+0000,U+0000,U+0000,U+0000,U+0000,U+0000",
        "expression {96} type=9 \"({1})+(5)\"",
        "binding \"op0\".sweep = {96}",
        "annotation \"face\" = \"demo\"",
        "op save",
        "op concat [1 0 10; 0 1 20; 0 0 1]",
        "op arc name=\"op0\" (0,0,50,50) start=0 sweep=90 center=0 color=#ff0000ff stroke=3 "
        "flags=0x21",
        "op restore",
        "op bitmap bitmap#0 at (0,0) color=#00000000 stroke=0 flags=0x0",
        "op bitmap-text sprites#0 at (0,0) color=#00000000 stroke=0 flags=0x0 glyphs=[1,2]",
        "op background-bitmap bitmap#2",
    };
    EXPECT_EQ(lines, want);
}

TEST(LayoutStream, SameContentSameBytesAndEveryChangeShows) {
    // Builds a new storage, layout and face on every call, so two results can differ only through
    // the mutation or the process-wide id counter.
    auto record = [](const std::function<void(Face&)>& mutate) {
        MapStorage storage;
        VxLayout layout;
        Face face;
        mutate(face);
        return face.Record(storage, layout);
    };
    const auto base = record([](Face&) {});
    // Bitmap ids drawn from the process counter differ on every run.
    EXPECT_EQ(record([](Face&) {}), base);
    // Each entry alters a single input, down to one bit of a pixel or a tiny step in a float, and
    // the encoded bytes have to change with it.
    const std::vector<std::pair<const char*, std::function<void(Face&)>>> changes = {
        {"op name", [](Face& f) { f.opName = "op1"; }},
        {"float", [](Face& f) { f.sweep = 90.0001f; }},
        {"paint flags", [](Face& f) { f.flags = 0x61; }},
        {"expression", [](Face& f) { f.expression = "({1})+(6)"; }},
        {"pixel", [](Face& f) { f.pixel ^= 1; }},
        {"glyph table", [](Face& f) { f.glyphTable[2] = 13; }},
    };
    for (const auto& [name, change] : changes) EXPECT_NE(record(change), base) << name;
}

TEST(LayoutStream, PacketsAreCutByPosition) {
    MapStorage storage;
    VxLayout layout;
    VxLayoutBuilder builder(&layout, &storage);
    // The long value makes the stream span more than three packets, so full packets as well as a
    // remainder are exercised.
    builder.writeKeyValuePair("k", std::string(1000, 'x'));
    builder.build();
    VxLayoutPacketizer packetizer(layout, storage);
    const std::vector<uint8_t> whole = packetizer.stream();
    ASSERT_GT(whole.size(), 3 * kVxPacketCapacity);
    uint8_t buffer[300];
    size_t offset = 0;
    while (!packetizer.finished()) {
        Packet p{buffer, sizeof(buffer), 0};  // more room than a packet holds
        ASSERT_TRUE(packetizer.nextPacket(p));
        // Packets are full until the last one, which holds what is left. The larger buffer must
        // not lead to longer packets.
        const size_t want = std::min(kVxPacketCapacity, whole.size() - offset);
        ASSERT_EQ(p.length, want);
        EXPECT_EQ(0, memcmp(buffer, whole.data() + offset, want));
        offset += want;
    }
    EXPECT_EQ(offset, whole.size());
}

TEST(LayoutStream, ReleasedStorageBitmapFailsTheStream) {
    MapStorage storage;
    VxLayout layout;
    Face face;
    face.Record(storage, layout);
    // Id 77 is the background bitmap. The layout still lists it as stored, so encoding again after
    // the release has to fail, although Record() encoded the same layout successfully.
    storage.release(*storage.find(77));
    VxLayoutPacketizer packetizer(layout, storage);
    uint8_t buffer[kVxPacketCapacity];
    Packet p{buffer, sizeof(buffer), 0};
    EXPECT_FALSE(packetizer.nextPacket(p));
}

TEST(LayoutStream, DecoderRefusesBrokenStreams) {
    MapStorage storage;
    VxLayout layout;
    Face face;
    const auto good = face.Record(storage, layout);
    std::vector<std::string> lines;
    std::string error;
    // Every proper prefix of at least one byte has to be refused, so a cut at any position is
    // noticed.
    for (size_t n = 1; n < good.size(); ++n) {
        EXPECT_FALSE(stream::Decode(good.data(), n, &lines, &error)) << n;
    }
    auto longer = good;
    longer.push_back(0);
    EXPECT_FALSE(stream::Decode(longer.data(), longer.size(), &lines, &error));
    EXPECT_EQ(error, "bytes after the end record");
    auto unknown = good;
    // The decoder reads the byte at offset 4 as the first record's tag, which the error text below
    // confirms.
    unknown[4] = 0x3f;
    EXPECT_FALSE(stream::Decode(unknown.data(), unknown.size(), &lines, &error));
    EXPECT_EQ(error, "unknown record tag 0x3f");
}

TEST(LayoutStream, DumpProgramPrintsTheDecodedLines) {
    MapStorage storage;
    VxLayout layout;
    Face face;
    const auto bytes = face.Record(storage, layout);
    // mkstemp() replaces the X characters in place, so the path has to be a writable array and not
    // a pointer to a literal.
    char path[] = "/tmp/pictra-dump-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    close(fd);
    FILE* out = popen((std::string(PICTRA_DUMP) + " " + path).c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char line[1024];
    while (fgets(line, sizeof(line), out) != nullptr) text += line;
    // Waits for the program and checks its exit status. The input file is removed only after this,
    // since the program may still be reading it before then.
    EXPECT_EQ(pclose(out), 0);
    unlink(path);
    std::string want;
    // The program is expected to print the same lines as the decoder, each ended by a newline.
    for (const auto& l : Lines(bytes)) want += l + "\n";
    EXPECT_EQ(text, want);
}

}  // namespace
}  // namespace pictra
