// The resource store: which shared memory it maps, how sprite sheets are
// repacked, what replacing an id releases, and its constant lookups.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "layout/Resources.h"
#include "platform/log/capture.h"
#include "tests/LayoutFixtures.h"
#include "tests/TempDir.h"

namespace vendor::vantor_quorvel::displayoffload::implementation::testing {
namespace {

using platform::log::LogCapture;
using ::testing::ElementsAre;

// Exercises the Resources store through its public calls: mapBitmap turns a shared-memory bitmap
// into a mapping, the Add calls hand that mapping to the store under an id, and the getters read
// it back. Ownership is observed from outside, by giving each memory a name and asking MapsContain
// whether that name is still mapped after a replacement, a repack or Reset. Refusals are checked
// by return value and by the exact list of captured log texts, so message wording is part of what
// is tested.
TEST(ResourceStore, MapBitmapRefusesUnusableMemory) {
    struct Case {
        const char* name;
        std::function<V2_0::Bitmap()> bitmap;
        const char* log;  // nullptr: accepted
    };
    // The declared size and the length of the backing data are separate arguments so that a case
    // can make them disagree.
    auto plain = [](uint32_t w, uint32_t h, uint32_t rowBytes, uint64_t size, size_t fileSize) {
        V2_0::Bitmap b{};
        b.width = w;
        b.height = h;
        b.rowBytes = rowBytes;
        b.format = 1;
        b.memory = SharedMemory(std::vector<uint8_t>(fileSize, 7), size);
        return b;
    };
    // Each refused case must log exactly one message, which identifies the check that stopped it.
    // The accepted image needs 16 row bytes * 4 rows = 64 bytes. Cut to 32 bits, the high-word
    // size would also read as 64 and pass. In the wrap case 0x10000 * 0x10000 is 2^32, which
    // becomes 0 in 32 bits, so the product has to be formed in 64. A width of 5 needs 5 * 4 = 20
    // row bytes, more than the 16 given.
    const Case cases[] = {
        {"fits", [&] { return plain(4, 4, 16, 64, 64); }, nullptr},
        {"no handle",
         [] {
             V2_0::Bitmap b{};
             b.height = 1;
             return b;
         },
         "Invalid HIDL memory handle for id 9"},
        {"not ashmem",
         [] {
             V2_0::Bitmap b{};
             b.memory = SharedMemory({1}, 1, "gralloc");
             return b;
         },
         "Invalid HIDL memory type for id 9"},
        {"no descriptor",
         [] {
             V2_0::Bitmap b{};
             ::android::hardware::hidl_handle h;
             // A handle with no descriptors is still non-null, so this gets past the
             // missing-handle check and reaches the descriptor count. Passing true gives the
             // handle ownership.
             h.setTo(native_handle_create(0, 0), true);
             b.memory = hidl_memory("ashmem", std::move(h), 16);
             return b;
         },
         "Invalid FD count for ashmem-backed HIDL memory 9"},
        {"high size word", [&] { return plain(4, 4, 16, (uint64_t{1} << 32) | 64, 64); },
         "Invalid size for ashmem-backed HIDL memory 9"},
        {"short of the image", [&] { return plain(4, 4, 16, 63, 64); },
         "Insufficient size for ashmem-backed HIDL memory 9"},
        {"product wraps in 32 bits", [&] { return plain(1, 0x10000, 0x10000, 64, 64); },
         "Insufficient size for ashmem-backed HIDL memory 9"},
        {"rows narrower than the width", [&] { return plain(5, 4, 16, 64, 64); },
         "Invalid row bytes for ashmem-backed HIDL memory 9"},
        {"descriptor shorter than the size", [&] { return plain(4, 4, 16, 4096, 64); },
         "Invalid descriptor for ashmem-backed HIDL memory 9"},
        {"descriptor not a file",
         [] {
             int fds[2];
             // A pipe cannot be memory mapped. The zero dimensions need no bytes, so the size of
             // 16 passes and only the descriptor is left to object to. The read end is closed by
             // the owning handle.
             EXPECT_EQ(pipe(fds), 0);
             close(fds[1]);
             native_handle_t* nh = native_handle_create(1, 0);
             nh->data[0] = fds[0];
             ::android::hardware::hidl_handle h;
             h.setTo(nh, true);
             V2_0::Bitmap b{};
             b.memory = hidl_memory("ashmem", std::move(h), 16);
             return b;
         },
         "Invalid descriptor for ashmem-backed HIDL memory 9"},
    };
    for (const Case& c : cases) {
        // Built before the capture starts, so the log holds only what comes after.
        const V2_0::Bitmap bitmap = c.bitmap();
        LogCapture log(LogCapture::Echo::kSilent);
        auto memory = Resources::mapBitmap(9, bitmap);
        if (c.log == nullptr) {
            ASSERT_NE(memory, nullptr) << c.name;
            // Offset 63 is the last byte of the 64-byte image, so the mapping must reach its end.
            EXPECT_EQ(static_cast<const uint8_t*>(memory->address)[63], 7) << c.name;
            EXPECT_TRUE(log.Texts().empty()) << c.name;
        } else {
            EXPECT_EQ(memory, nullptr) << c.name;
            EXPECT_THAT(log.Texts(), ElementsAre(c.log)) << c.name;
        }
    }
}

// A horizontal gradient sheet of 3 glyphs 12 wide and 10 high, by ImageMagick.
std::vector<uint8_t> Magick(const TempDir& dir, const std::string& args, const char* out) {
    // The rgba: prefix writes raw pixels without a header, so at depth 8 the output is width *
    // height * 4 bytes and can be compared byte for byte.
    const std::string command = "convert " + args + " rgba:" + dir.Path(out);
    EXPECT_EQ(system(command.c_str()), 0) << command;
    const std::string bytes = dir.Read(out);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Lays the glyphs out in one row, so the sheet is glyphWidth * count wide. The glyph table keeps
// three entries whatever the count, and fdName is the name later looked up with MapsContain.
V2_0::GlyphSpritesResource Sprites(uint32_t id, uint16_t glyphWidth, uint32_t count,
                                   const std::vector<uint8_t>& sheet, const char* fdName) {
    V2_0::GlyphSpritesResource s{};
    s.id = id;
    s.glyphWidth = glyphWidth;
    s.glyphHeight = 10;
    s.glyphCount = count;
    s.glyphTable = std::vector<uint32_t>{48, 49, 50};
    s.bitmap = SharedBitmap(glyphWidth * count, 10, 1, sheet, fdName);
    return s;
}

TEST(ResourceStore, SpriteSheetOfTwelveColumnsIsRepackedToSixteenAndUnmapped) {
    TempDir dir;
    const auto sheet =
        Magick(dir, "-size 10x36 gradient:red-blue -rotate 90 -depth 8", "sheet.rgba");
    ASSERT_EQ(sheet.size(), 36u * 10 * 4);
    // The expected sheet comes from a separate tool: cut into 12x10 cells, pad each on the right
    // to 16 with transparent pixels, and join them again. Three cells of 16 give the 48 columns
    // asserted below.
    const auto want = Magick(dir,
                             "-size 36x10 -depth 8 rgba:" + dir.Path("sheet.rgba") +
                                 " -crop 12x10 +repage -background none -extent 16x10 +append "
                                 "-depth 8",
                             "want.rgba");
    ASSERT_EQ(want.size(), 48u * 10 * 4);

    Resources resources;
    auto sprites = Sprites(4, 12, 3, sheet, "wv-sprites-12");
    auto memory = Resources::mapBitmap(4, sprites.bitmap);
    ASSERT_NE(memory, nullptr);
    EXPECT_TRUE(MapsContain("/memfd:wv-sprites-12"));
    resources.AddBitmapTypeface({sprites, memory});
    // Drops the test's own reference. If the store had kept one for a repacked sheet, the mapping
    // would still be there.
    memory.reset();
    EXPECT_FALSE(MapsContain("/memfd:wv-sprites-12"));

    // This reference points into the store, so it is used only before the next add and the Reset.
    const pictra::VxBitmapTypeface& t = resources.GetBitmapTypeface(4)->get();
    EXPECT_EQ(t.cellWidth, 16);
    EXPECT_EQ(t.glyphCount, 3);
    EXPECT_EQ(t.glyphHeight, 10);
    EXPECT_EQ(t.bitmap.width, 48);
    EXPECT_EQ(t.bitmap.height, 10);
    EXPECT_EQ(t.bitmap.rowBytes, 48u * 4);
    EXPECT_EQ(t.bitmap.colorType, pictra::kVxRGBA8888);
    EXPECT_NE(t.bitmap.id, 4u);  // drawn from the library's counter
    EXPECT_EQ(std::vector<uint32_t>(t.glyphTable, t.glyphTable + t.glyphTableSize),
              (std::vector<uint32_t>{48, 49, 50}));
    const auto* pixels = static_cast<const uint8_t*>(t.bitmap.address);
    // Compares padding as well as glyphs: the second glyph starts at column 12, byte 48, of the
    // source row, but at column 16, byte 64, of the repacked one.
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + want.size()), want);

    // Cells of 16 are used in place and stay mapped until the entry goes.
    auto inPlace =
        Sprites(5, 16, 3, Magick(dir, "-size 48x10 xc:green -depth 8", "g.rgba"), "wv-sprites-16");
    auto mapped = Resources::mapBitmap(5, inPlace.bitmap);
    resources.AddBitmapTypeface({inPlace, mapped});
    mapped.reset();
    EXPECT_TRUE(MapsContain("/memfd:wv-sprites-16"));
    EXPECT_EQ(resources.GetBitmapTypeface(5)->get().cellWidth, 16);
    resources.Reset();
    EXPECT_FALSE(MapsContain("/memfd:wv-sprites-16"));
}

TEST(ResourceStore, SpriteSheetsThatDoNotFitTheirCellsAreRefused) {
    LogCapture log(LogCapture::Echo::kSilent);
    auto tall = Sprites(6, 12, 3, std::vector<uint8_t>(36 * 10 * 4), "wv-tall");
    // The bitmap is 10 rows high, so a glyph height of 9 no longer matches it.
    tall.glyphHeight = 9;
    EXPECT_FALSE(Resources::SpriteSheetFits(tall));
    auto wide = Sprites(6, 12, 4, std::vector<uint8_t>(48 * 10 * 4), "wv-wide");
    // Four cells of 12 need 48 * 4 = 192 bytes per row, and 144 hold only three.
    wide.bitmap.rowBytes = 36 * 4;
    EXPECT_FALSE(Resources::SpriteSheetFits(wide));
    EXPECT_TRUE(Resources::SpriteSheetFits(Sprites(6, 12, 3, std::vector<uint8_t>(36 * 40), "a")));
    EXPECT_THAT(log.Texts(), ElementsAre("Invalid glyph sprite sheet for id 6",
                                         "Invalid glyph sprite sheet for id 6"));
}

TEST(ResourceStore, ASecondAddReplacesTheFirstAndReleasesItsMapping) {
    Resources resources;
    for (const char* name : {"wv-first", "wv-second"}) {
        V2_0::BitmapDrawable d{};
        d.id = 7;
        d.bitmap = SharedBitmap(2, 2, 1, std::vector<uint8_t>(16, 1), name);
        // The mapping is passed as a temporary, leaving no reference in the test, so replacing the
        // entry is enough to unmap it.
        resources.AddResource(
            Resources::LayoutResource(Resources::SharedMemoryResource<V2_0::BitmapDrawable>{
                d, Resources::mapBitmap(7, d.bitmap)}));
    }
    EXPECT_FALSE(MapsContain("/memfd:wv-first"));
    EXPECT_TRUE(MapsContain("/memfd:wv-second"));
    // The same id in the binding table is another resource.
    resources.AddResource(Resources::BindingResource(Int(7, -5)));
    EXPECT_TRUE(MapsContain("/memfd:wv-second"));
    EXPECT_TRUE(resources.GetLayoutResource(7).has_value());
    EXPECT_TRUE(resources.GetBindingResource(7).has_value());
    resources.Reset();
    EXPECT_FALSE(MapsContain("/memfd:wv-second"));
}

TEST(ResourceStore, ConstantLookups) {
    Resources resources;
    resources.AddResource(Resources::BindingResource(Int(7, -5)));
    resources.AddResource(Resources::BindingResource(Bool(8, true)));
    resources.AddResource(Resources::BindingResource(Metric(9, "time.min")));
    // Operand 11 has no entry of its own, which lets the reference check below tell being used
    // from being stored.
    resources.AddResource(Resources::BindingResource(
        V2_0::UnaryOperation{10, V2_0::UnaryOperationType::IDENTITY, Ptr(11)}));
    LogCapture log(LogCapture::Echo::kSilent);
    // An integer constant converts to float, but the uint32 lookup refuses it with a log rather
    // than wrapping -5 to 4294967291.
    EXPECT_EQ(resources.GetConstBindingFloat(Ptr(7)), -5.0f);
    EXPECT_EQ(resources.GetConstBindingUint32(Ptr(7)), std::nullopt);
    EXPECT_EQ(resources.GetConstBindingBool(Ptr(8)), true);
    EXPECT_EQ(resources.GetConstBindingFloat(Ptr(9)), std::nullopt);  // no log
    EXPECT_EQ(resources.GetConstBindingFloat(Ptr(99)), std::nullopt);
    EXPECT_THAT(log.Texts(), ElementsAre("Primitive resource id 7: expected uint32 but got type 1",
                                         "Error getting binding as primitive: no resource id 99"));
    // Id 11 occurs only as an operand and 9 only as the metric's own id, yet both count as
    // referenced. 12 occurs nowhere.
    EXPECT_TRUE(resources.IsReferencedInBinding(11));
    EXPECT_TRUE(resources.IsReferencedInBinding(9));
    EXPECT_FALSE(resources.IsReferencedInBinding(12));
}

TEST(ResourceStore, FontsFromADebianPackageLoadAndRandomBytesDoNot) {
    Resources resources;
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Oblique.ttf",
                     std::ios::binary);
    V2_0::TtfFontResource font{};
    font.id = 3;
    font.ttfData = std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
    resources.AddTypeface(font);
    // Asserted rather than expected, because the next line dereferences the typeface.
    ASSERT_NE(resources.GetTypeface(3)->get().typeface, nullptr);
    EXPECT_EQ(resources.GetTypeface(3)->get().typeface->resourceId(), 3u);
    // Bad data under the same id does not keep the earlier font: the entry remains, holding a null
    // typeface. Callers must therefore test the pointer as well as the entry.
    font.ttfData = std::vector<uint8_t>(1000, 0xa5);
    resources.AddTypeface(font);
    EXPECT_EQ(resources.GetTypeface(3)->get().typeface, nullptr);
}

}  // namespace
}  // namespace vendor::vantor_quorvel::displayoffload::implementation::testing
