/*
 * Loads PNG files through the res_create_ functions and checks their result codes, pixel bytes and
 * frame strips. The images are made once for the suite by command-line tools and shared through
 * fixtures_; files that must be damaged or placed elsewhere are written under the test's own root.
 * SetUp skips the tests when convert is missing, and the strip tests also skip without pngcrush. A
 * successful load hands the surface to the test, which must release it.
 */
#include <android-base/file.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>

#include "minui_fixture.h"
#include "run_tool.h"

namespace minui::testing {
namespace {

using android::base::ReadFileToString;
using android::base::WriteStringToFile;

// Fixtures made once by ImageMagick (and pngcrush for the text chunks).
class ResourcesTest : public MinuiTest {
  protected:
    static void SetUpTestSuite() {
        // Returning here leaves fixtures_ null, which is the sign SetUp uses to skip.
        if (!HaveTool("convert")) return;
        fixtures_ = new TemporaryDir;
        const std::string d = fixtures_->path;
        // `out` may carry ImageMagick's format prefix ("PNG24:name.png").
        auto make = [&](const std::string& args, const std::string& out) {
            // The directory has to go between prefix and name. For "PNG24:rgb.png" the colon is at
            // 5, the prefix is "PNG24:", and the path becomes "PNG24:<dir>/rgb.png". Without a
            // colon the prefix is empty.
            size_t colon = out.find(':');
            std::string prefix = colon == std::string::npos ? "" : out.substr(0, colon + 1);
            std::string name = out.substr(prefix.size());
            bool ok = false;
            // The tool's error output is joined to its normal output, so a failure message shows
            // why convert stopped.
            std::string log =
                RunTool("convert " + args + " " + prefix + d + "/" + name + " 2>&1", &ok);
            EXPECT_TRUE(ok) << out << ": " << log;
        };
        make("-size 4x3 gradient:'#ff2000-#0040ff' -depth 8", "PNG24:rgb.png");
        for (int bits : {1, 2, 4, 8}) {
            make(
                "-size 4x3 gradient: -colorspace Gray -define png:color-type=0 -define "
                "png:bit-depth=" +
                    std::to_string(bits),
                "gray" + std::to_string(bits) + ".png");
        }
        make("-size 4x3 xc:red -fill blue -draw 'point 1,1' -define png:color-type=3",
             "PNG8:palette.png");
        // Making red transparent gives a palette file that also carries transparency, the input
        // for the test on ignoring it.
        make("-size 4x3 xc:red -fill blue -draw 'point 1,1' -transparent red", "PNG8:trns.png");
        make("-size 4x3 xc:'rgba(10,20,30,0.5)'", "PNG32:rgba.png");
        make("-size 4x3 gradient:red-blue -depth 16", "PNG48:deep.png");
        make("-size 4x3 xc:'graya(50%,0.5)' -define png:color-type=4", "graya.png");
        // Noise hardly compresses, so the image data stays long enough to be cut or altered well
        // inside it.
        make("-size 64x64 xc: +noise Random -depth 8", "PNG24:noise.png");

        // A strip whose row y holds (y % 256, y / 256, 7): rows identify themselves.
        std::string raw;
        // 600 rows do not fit in one byte, so two channels hold the row number. Row 300 is stored
        // as (44, 1, 7), since 300 = 256 + 44.
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 2; ++x) raw += std::string{char(y & 0xff), char(y >> 8), 7};
        }
        WriteStringToFile(raw, d + "/strip.rgb");
        make("-size 2x600 -depth 8 rgb:" + d + "/strip.rgb", "PNG24:strip.png");
        have_pngcrush_ = HaveTool("pngcrush");
        // The images made so far remain usable; just the tests that need text chunks look at
        // have_pngcrush_.
        if (!have_pngcrush_) return;
        auto crush = [&](const std::string& text, const std::string& out) {
            bool ok = false;
            RunTool("pngcrush -q " + text + " " + d + "/strip.png " + d + "/" + out + " 2>&1", &ok);
            EXPECT_TRUE(ok) << out;
        };
        // The letter after -text gives the chunk's place: b puts it before the image data, a after
        // it.
        crush("-text b Frames 6", "frames6.png");
        crush("-text b Frames 7", "frames7.png");
        crush("-text b Frames 6 -text b FPS 0", "fps0.png");
        crush("-text b Frames 6 -text b FPS 12", "fps12.png");
        crush("-text a Frames 6", "after.png");
    }
    static void TearDownTestSuite() {
        // Deleting the TemporaryDir removes the directory with its images; when convert was
        // missing the pointer is null and this does nothing.
        delete fixtures_;
        fixtures_ = nullptr;
    }
    void SetUp() override {
        MinuiTest::SetUp();
        // A skip raised in SetUp keeps the test body from running, so the bodies can call F
        // without checking fixtures_ for null.
        if (!fixtures_) GTEST_SKIP() << "ImageMagick's convert is not installed";
    }
    static std::string F(const std::string& name) {
        return std::string(fixtures_->path) + "/" + name;
    }
    // Sets the pixel format the loaders use (gr_init reads it first, then finds no backend).
    static void UseFormat(const char* name) {
        platform::host::ResetPropertiesForTesting();
        android::base::SetProperty("ro.minui.pixel_format", name);
        gr_init({});
    }
    static std::string Bytes(const GRSurface* s) {
        // Copies whole rows by row_bytes, so any spare bytes at a row's end would be part of the
        // comparison.
        return std::string(reinterpret_cast<const char*>(s->data()),
                           static_cast<size_t>(s->row_bytes) * s->height);
    }

    static TemporaryDir* fixtures_;
    static bool have_pngcrush_;
};

TemporaryDir* ResourcesTest::fixtures_ = nullptr;
bool ResourcesTest::have_pngcrush_ = false;

TEST_F(ResourcesTest, KindsThatLoadAndKindsRefused) {
    // Gray of 1 to 8 bits, palette and RGB all load as four-byte pixels. Files with an alpha
    // channel or 16 bits per channel give -7 and a message.
    struct Case {
        const char* file;
        int result;
    } cases[] = {
        {"rgb.png", 0},     {"gray1.png", 0}, {"gray2.png", 0}, {"gray4.png", 0}, {"gray8.png", 0},
        {"palette.png", 0}, {"trns.png", 0},  {"rgba.png", -7}, {"deep.png", -7}, {"graya.png", -7},
    };
    for (const Case& c : cases) {
        // Starts as null for each case, so a refused load can be seen to leave the pointer alone.
        GRSurface* surface = nullptr;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(res_create_display_surface(F(c.file).c_str(), &surface), c.result) << c.file;
        std::string err = ::testing::internal::GetCapturedStderr();
        if (c.result == 0) {
            ASSERT_NE(surface, nullptr);
            EXPECT_EQ(surface->width, 4);
            EXPECT_EQ(surface->height, 3);
            EXPECT_EQ(surface->pixel_bytes, 4);
            // 4 pixels × 4 bytes with no spare; the next check requires the pixel data to begin on
            // an 8-byte boundary.
            EXPECT_EQ(surface->row_bytes, 16);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(surface->data()) % 8, 0u);
            res_free_surface(surface);
        } else {
            EXPECT_EQ(surface, nullptr) << c.file;
            EXPECT_NE(err.find("minui doesn't support PNG depth"), std::string::npos) << c.file;
        }
    }
}

TEST_F(ResourcesTest, PaletteTransparencyIsNotTurnedIntoAlpha) {
    GRSurface* surface = nullptr;
    ASSERT_EQ(res_create_display_surface(F("trns.png").c_str(), &surface), 0);
    std::unique_ptr<GRSurface> owned(surface);
    // Red (transparent in the file) stays opaque red; (1, 1) is blue.
    EXPECT_EQ(Bytes(surface).substr(0, 4), std::string("\xff\0\0\xff", 4));
    // Row 1 starts at byte 16 and pixel 1 is 4 further on. The explicit length keeps the zero
    // bytes in the string, which would otherwise end it.
    EXPECT_EQ(Bytes(surface).substr(16 + 4, 4), std::string("\0\0\xff\xff", 4));
}

TEST_F(ResourcesTest, BrokenFilesGiveTheirCodes) {
    const std::string d = root();
    std::string png;
    ASSERT_TRUE(ReadFileToString(F("rgb.png"), &png));
    // Five bytes are fewer than the 8-byte PNG signature, so this is a short read (-2). The GIF
    // text is long enough to be compared and fails as a mismatch (-3).
    WriteStringToFile(png.substr(0, 5), d + "/short.png");
    WriteStringToFile("GIF89a, not a PNG at all", d + "/gif.png");
    GRSurface* surface = nullptr;
    EXPECT_EQ(res_create_display_surface((d + "/short.png").c_str(), &surface), -2);
    EXPECT_EQ(res_create_display_surface((d + "/gif.png").c_str(), &surface), -3);
    EXPECT_EQ(res_create_display_surface((d + "/missing.png").c_str(), &surface), -1);
    // Both start at 5 so that a change is visible: a failed open still sets the frame count to -1.
    int frames = 5, fps = 5;
    GRSurface** strip = nullptr;
    EXPECT_EQ(res_create_multi_display_surface((d + "/missing.png").c_str(), &frames, &fps, &strip),
              -1);
    EXPECT_EQ(frames, -1);
    EXPECT_EQ(surface, nullptr);
    EXPECT_EQ(strip, nullptr);
}

TEST_F(ResourcesTest, DamagedImageDataIsAnErrorWithoutLeaks) {
    std::string png;
    ASSERT_TRUE(ReadFileToString(F("noise.png"), &png));
    size_t idat = png.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    std::string bad_crc = png;
    // The offset skips the four letters of the chunk type and 100 bytes of data. One changed byte
    // there no longer agrees with the chunk's checksum.
    bad_crc[idat + 4 + 100] ^= 0x55;
    const std::string d = root();
    // Keeps 2000 bytes of image data, so the header is intact and loading fails only while the
    // rows are being read.
    WriteStringToFile(png.substr(0, idat + 4 + 2000), d + "/cut.png");
    WriteStringToFile(bad_crc, d + "/crc.png");
    for (const char* name : {"/cut.png", "/crc.png"}) {
        GRSurface* surface = nullptr;
        EXPECT_EQ(res_create_display_surface((d + name).c_str(), &surface), -6) << name;
        EXPECT_EQ(surface, nullptr);
        int frames = 0, fps = 0;
        GRSurface** strip = nullptr;
        // The strip loader reads the same damaged files and has to give the same code, also
        // leaving its output pointer null.
        EXPECT_EQ(res_create_multi_display_surface((d + name).c_str(), &frames, &fps, &strip), -6)
            << name;
        EXPECT_EQ(strip, nullptr);
    }
}

TEST_F(ResourcesTest, BytesPerPixelFormatMatchImageMagick) {
    bool ok = false;
    std::string rgb = RunTool("convert " + F("rgb.png") + " -depth 8 rgb:-", &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(rgb.size(), 4u * 3 * 3);
    // Each entry names the source channel for one byte in memory. For BGRA_8888 a pixel (r, g, b)
    // is expected as b, g, r, 255, and for RGBA_8888 as 255, r, g, b.
    struct Case {
        const char* format;
        int order[4];  // source channel per byte: 0 r, 1 g, 2 b, 3 opaque
    } cases[] = {
        {"", {0, 1, 2, 3}},
        {"BGRA_8888", {2, 1, 0, 3}},
        {"RGBA_8888", {3, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        // The format has to be set before the load, because the loader already writes the pixels
        // in that byte order.
        UseFormat(c.format);
        std::string expected;
        for (size_t p = 0; p < 12; ++p) {
            // ImageMagick's output has three bytes per pixel, so channel k of pixel p is at p * 3
            // + k; the value 3 stands for the opaque byte, which that output lacks.
            for (int k : c.order) expected += k == 3 ? '\xff' : rgb[p * 3 + k];
        }
        GRSurface* surface = nullptr;
        ASSERT_EQ(res_create_display_surface(F("rgb.png").c_str(), &surface), 0);
        EXPECT_EQ(Bytes(surface), expected) << c.format;
        res_free_surface(surface);
    }
}

TEST_F(ResourcesTest, NamesWithoutADirectoryLoadFromResImages) {
    // mkdir makes one level at a time, so the parent comes first.
    mkdir((root() + "/res").c_str(), 0755);
    mkdir((root() + "/res/images").c_str(), 0755);
    std::string png;
    ASSERT_TRUE(ReadFileToString(F("gray8.png"), &png));
    ASSERT_TRUE(WriteStringToFile(png, root() + "/res/images/font.png"));
    GRSurface* surface = nullptr;
    // A bare name becomes /res/images/font.png under the root, while the fixture paths elsewhere
    // contain a slash and are used as given.
    ASSERT_EQ(res_create_alpha_surface("font", &surface), 0);
    EXPECT_EQ(surface->pixel_bytes, 1);
    EXPECT_EQ(surface->row_bytes, 4);
    res_free_surface(surface);
    // The alpha loader takes gray images; an RGB file gives the same -7 as other unsupported
    // kinds.
    EXPECT_EQ(res_create_alpha_surface(F("rgb.png").c_str(), &surface), -7);

    // The graphics core takes it as its font: 96 × 2 cells.
    GRFont* font = nullptr;
    EXPECT_EQ(gr_init_font("font", &font), 0);
    EXPECT_EQ(font->char_width, 0);   // 4 / 96
    EXPECT_EQ(font->char_height, 1);  // 3 / 2
    // The texture is released first, since the font holds the pointer to it; deleting the font is
    // a separate step.
    res_free_surface(font->texture);
    delete font;
}

TEST_F(ResourcesTest, StripFramesInterleaveByRow) {
    if (!have_pngcrush_) GTEST_SKIP() << "pngcrush is not installed";
    int frames = 0, fps = 0;
    GRSurface** strip = nullptr;
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(res_create_multi_display_surface(F("frames6.png").c_str(), &frames, &fps, &strip), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "  found frames = 6\n  found fps = 20\n");
    ASSERT_EQ(frames, 6);
    EXPECT_EQ(fps, 20);
    for (int f = 0; f < 6; ++f) {
        ASSERT_EQ(strip[f]->height, 100);
        for (int r = 0; r < 100; ++r) {
            // Frames are interleaved: row r of frame f is image row r × 6 + f. Row 50 of frame 2
            // comes from row 302, whose bytes are 46 and 1.
            int y = r * 6 + f;  // image row
            const uint8_t* px = strip[f]->data() + r * strip[f]->row_bytes;
            ASSERT_EQ(px[0], y & 0xff) << f << "/" << r;
            ASSERT_EQ(px[1], y >> 8) << f << "/" << r;
        }
        // Each frame is its own surface and is freed singly; the array of pointers goes afterwards
        // with delete[].
        res_free_surface(strip[f]);
    }
    delete[] strip;
}

TEST_F(ResourcesTest, StripChunkRules) {
    if (!have_pngcrush_) GTEST_SKIP() << "pngcrush is not installed";
    // 600 rows do not divide by 7, giving -9, and a rate of 0 gives -10. Without a chunk before
    // the image data the file counts as one frame at the default 20 per second, and no text is
    // printed.
    struct Case {
        const char* file;
        int result;
        int frames, fps;
        const char* out;
    } cases[] = {
        {"frames7.png", -9, 7, 20,
         "  found frames = 7\n  found fps = 20\nbad height (600) for frame count (7)\n"},
        {"fps0.png", -10, 6, 0,
         "  found frames = 6\n  found fps = 0\nbad number of frames (6) and/or FPS (0)\n"},
        {"fps12.png", 0, 6, 12, "  found frames = 6\n  found fps = 12\n"},
        {"strip.png", 0, 1, 20, ""},
        {"after.png", 0, 1, 20, ""},  // chunks after the image data do not count
    };
    for (const Case& c : cases) {
        int frames = 0, fps = 0;
        GRSurface** strip = nullptr;
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(res_create_multi_display_surface(F(c.file).c_str(), &frames, &fps, &strip),
                  c.result)
            << c.file;
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.out) << c.file;
        // Frame count and rate are filled in even when the load is refused, so they are checked
        // before looking at the result.
        EXPECT_EQ(frames, c.frames) << c.file;
        EXPECT_EQ(fps, c.fps) << c.file;
        if (c.result == 0) {
            ASSERT_NE(strip, nullptr);
            // Only a successful load leaves an array to free; in the other cases strip must still
            // be null.
            for (int f = 0; f < frames; ++f) res_free_surface(strip[f]);
            delete[] strip;
        } else {
            EXPECT_EQ(strip, nullptr);
        }
    }
}

}  // namespace
}  // namespace minui::testing
