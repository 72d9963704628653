/*
 * Draws through the gr_ functions onto a fake double-buffered framebuffer and compares the bytes
 * on show after a flip. Start builds the fake and calls gr_init, the test draws, and Drawn flips
 * and returns the visible page. At and Painted then read that page using the sizes Start stored.
 * Tests that need several set-ups call gr_exit and drop the fake before the next Start. The last
 * test checks rotated blits against ImageMagick.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "fake_fbdev.h"
#include "minui_fixture.h"
#include "run_tool.h"

namespace minui::testing {
namespace {

using android::base::SetProperty;

// RGBA bytes of a pixel in format 0 (the bytes r, g, b, a in memory).
std::string Px(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return std::string{char(r), char(g), char(b), char(a)};
}

class GraphicsTest : public MinuiTest {
  protected:
    // A double-buffered fbdev screen of `w` × `h`, pixel bytes `bpp`.
    void Start(int w, int h, int bpp = 4, int padding = 0) {
        w_ = w;
        h_ = h;
        // `padding` adds spare bytes at the end of each row, so later offsets must use row_ and
        // not w * bpp. The fake gets memory for two such screens, which lets flips pan.
        row_ = w * bpp + padding;
        fb_ = std::make_unique<FakeFbdev>(root(), w, h, bpp, static_cast<size_t>(row_) * h * 2,
                                          padding);
        ASSERT_EQ(gr_init({GraphicsBackend::FBDEV}), 0);
    }
    // The screen after a flip shows what was drawn.
    std::string Drawn() {
        // A flip swaps the buffers, so each call moves later drawing to the other page. Tests
        // clear again before the next picture and keep the returned string instead of calling this
        // twice.
        gr_flip();
        return fb_->Shown();
    }
    static std::string At(const std::string& screen, int row_bytes, int x, int y) {
        // The offset assumes four-byte pixels. With row_bytes 32, pixel (2, 1) starts at byte 1 ×
        // 32 + 2 × 4 = 40.
        return screen.substr(static_cast<size_t>(y) * row_bytes + x * 4, 4);
    }
    std::string At(const std::string& screen, int x, int y) const { return At(screen, row_, x, y); }
    int Painted(const std::string& screen) const {
        int n = 0;
        // Counts pixels that differ from opaque black, so ClearBlack has to run first; untouched
        // zero bytes have alpha 0 and would count as painted.
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) n += At(screen, x, y) != Px(0, 0, 0, 255);
        }
        return n;
    }
    static std::unique_ptr<GRSurface> Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
        auto s = GRSurface::Create(w, h, w * 4, 4);
        // Rows are packed at w * 4 bytes, which lets one running index cover the whole surface.
        for (int i = 0; i < w * h; ++i) {
            uint8_t px[4] = {r, g, b, 255};
            memcpy(s->data() + i * 4, px, 4);
        }
        return s;
    }
    void ClearBlack() {
        // The current colour stays black afterwards, so a test must call gr_color again before
        // drawing text.
        gr_color(0, 0, 0, 255);
        gr_clear();
    }

    std::unique_ptr<FakeFbdev> fb_;
    int w_ = 0, h_ = 0, row_ = 0;
};

TEST_F(GraphicsTest, OverscanAndRotationMoveTheOrigin) {
    // Overscan of 10 percent takes 40 pixels from each side of 400, leaving 320. A quarter turn
    // swaps the reported width and height: a 40 × 30 surface reads as 30 × 40, and its origin
    // moves to a corner of the panel.
    struct Case {
        const char* overscan;
        GRRotation rotation;
        int w, h;        // surface
        int fb_w, fb_h;  // what gr_fb_width/height give
        int x, y;        // pixel where (0, 0) lands
    } cases[] = {
        {"10", GRRotation::NONE, 400, 400, 320, 320, 40, 40},
        {"0", GRRotation::RIGHT, 40, 30, 30, 40, 39, 0},  // last column of row 0
        {"0", GRRotation::DOWN, 40, 30, 40, 30, 39, 29},
        {"0", GRRotation::LEFT, 40, 30, 30, 40, 0, 29},
    };
    for (const Case& c : cases) {
        platform::host::ResetPropertiesForTesting();
        // Set before Start so that the value is in place when gr_init runs; the reset first
        // removes what the last case left.
        SetProperty("ro.minui.overscan_percent", c.overscan);
        Start(c.w, c.h);
        gr_rotate(c.rotation);
        EXPECT_EQ(gr_fb_width(), c.fb_w);
        EXPECT_EQ(gr_fb_height(), c.fb_h);
        ClearBlack();
        auto dot = Solid(1, 1, 255, 0, 0);
        gr_blit(dot.get(), 0, 0, 1, 1, 0, 0);
        std::string screen = Drawn();
        EXPECT_EQ(At(screen, c.x, c.y), Px(255, 0, 0, 255)) << static_cast<int>(c.rotation);
        // The count covers the whole panel, overscan margins included. A value of 1 therefore also
        // shows that gr_clear reached the margins.
        EXPECT_EQ(Painted(screen), 1);
        // The graphics core is shut down first, while the fake device it is using still exists.
        gr_exit();
        fb_.reset();
    }
}

TEST_F(GraphicsTest, ColourByteOrderPerPixelFormat) {
    // An unset and an unrecognised property both report UNKNOWN and store r, g, b, a. Px is used
    // here just to list bytes in memory order, so Px(4, 1, 2, 3) means that alpha comes first.
    struct Case {
        const char* property;
        PixelFormat format;
        std::string bytes;  // of gr_color(1, 2, 3, 4) in memory
    } cases[] = {
        {"", PixelFormat::UNKNOWN, Px(1, 2, 3, 4)},
        {"XYZ_8888", PixelFormat::UNKNOWN, Px(1, 2, 3, 4)},
        {"ABGR_8888", PixelFormat::ABGR, Px(1, 2, 3, 4)},
        {"RGBX_8888", PixelFormat::RGBX, Px(1, 2, 3, 4)},
        {"BGRA_8888", PixelFormat::BGRA, Px(3, 2, 1, 4)},
        {"ARGB_8888", PixelFormat::ARGB, Px(3, 2, 1, 4)},
        {"RGBA_8888", PixelFormat::RGBA, Px(4, 1, 2, 3)},
    };
    for (const Case& c : cases) {
        platform::host::ResetPropertiesForTesting();
        // The empty string stands for a property that is not set at all.
        if (*c.property) SetProperty("ro.minui.pixel_format", c.property);
        Start(8, 4);
        EXPECT_EQ(gr_pixel_format(), c.format) << c.property;
        gr_color(1, 2, 3, 4);
        gr_clear();
        std::string screen = Drawn();
        // Pixel (7, 3) is the last one of the 8 × 4 surface, so the fill must have run to the end.
        EXPECT_EQ(At(screen, 7, 3), c.bytes) << c.property;
        gr_exit();
        fb_.reset();
    }
}

TEST_F(GraphicsTest, ClearFillsBytesOnlyWhenAllFourAgreeAndRowsHaveNoSpare) {
    // With padding 8 a row is 6 × 4 + 8 = 32 bytes, and the spare ones are at 24 to 31. A plain
    // memset would put 7 into them, so a zero there shows the pixel loop was used.
    struct Case {
        int padding;
        uint8_t r, g, b, a;
        char spare;  // what the spare row bytes hold afterwards
    } cases[] = {
        {0, 7, 7, 7, 7, 0},  // one memset over the buffer
        {8, 7, 7, 7, 7, 0},  // pixel by pixel: the spare bytes stay as they were
        {8, 1, 2, 3, 4, 0},
        {0, 1, 2, 3, 4, 0},
    };
    for (const Case& c : cases) {
        Start(6, 3, 4, c.padding);
        gr_color(c.r, c.g, c.b, c.a);
        gr_clear();
        std::string screen = Drawn();
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 6; ++x) EXPECT_EQ(At(screen, x, y), Px(c.r, c.g, c.b, c.a));
            for (int i = 0; i < c.padding; ++i) EXPECT_EQ(screen[y * row_ + 24 + i], c.spare);
        }
        gr_exit();
        fb_.reset();
    }
}

TEST_F(GraphicsTest, BlitsInsideAtEachEdgeAndNothingOnePast) {
    Start(20, 10);
    auto block = Solid(4, 3, 9, 9, 9);
    // The block is 4 × 3 on a 20 × 10 surface, so the last positions that fit are x = 16 and y =
    // 7. One step further, or a negative position, draws no pixel at all: blits are refused whole,
    // not clipped.
    struct Case {
        int dx, dy;
        int painted;
    } cases[] = {{0, 0, 12}, {16, 0, 12}, {0, 7, 12}, {16, 7, 12},
                 {17, 0, 0}, {0, 8, 0},   {-1, 0, 0}, {0, -1, 0}};
    for (const Case& c : cases) {
        ClearBlack();
        gr_blit(block.get(), 0, 0, 4, 3, c.dx, c.dy);
        std::string screen = Drawn();
        EXPECT_EQ(Painted(screen), c.painted) << c.dx << "," << c.dy;
        if (c.painted) {
            EXPECT_EQ(At(screen, c.dx, c.dy), Px(9, 9, 9, 255));
        }
    }
}

TEST_F(GraphicsTest, SourceOfAnotherPixelSizeIsRefused) {
    Start(8, 8);
    ClearBlack();
    // One byte per pixel, so this 2 × 2 surface is 4 bytes; gr_blit needs the source's pixel size
    // to match that of the screen.
    auto alpha = GRSurface::Create(2, 2, 2, 1);
    memset(alpha->data(), 0xff, 4);
    ::testing::internal::CaptureStdout();
    gr_blit(alpha.get(), 0, 0, 2, 2, 0, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "gr_blit: source has wrong format\n");
    EXPECT_EQ(Painted(Drawn()), 0);
}

// A font of 3 × 4 cells: every glyph solid (255) except '?', which is 128.
struct TestFont {
    TestFont() {
        // The texture holds 96 glyphs side by side, each 3 wide, in two bands of 4 rows. The first
        // column is the space character (32), so '?' starts at byte (63 - 32) × 3 = 93 of each
        // row.
        texture = GRSurface::Create(96 * 3, 8, 96 * 3, 1);
        memset(texture->data(), 255, 96 * 3 * 8);
        for (int y = 0; y < 8; ++y) memset(texture->data() + y * 96 * 3 + ('?' - 32) * 3, 128, 3);
        // The font holds a bare pointer to the texture, which this struct owns, so it must outlive
        // each use of the font.
        font = {texture.get(), 3, 4};
    }
    std::unique_ptr<GRSurface> texture;
    GRFont font;
};

TEST_F(GraphicsTest, TextStopsAtTheLastWholeCharacterAndDrawsUnknownsAsQuestionMarks) {
    Start(10, 6);
    TestFont f;
    ClearBlack();
    gr_color(200, 100, 50, 255);
    // Cells start at x = 0, 3 and 6. The fourth would end at 12, past the width of 10, so it is
    // left out and column 9 stays black.
    gr_text(&f.font, 0, 0, "ABCD", false);
    std::string screen = Drawn();
    EXPECT_EQ(Painted(screen), 3 * 3 * 4);  // three whole characters of 3 × 4
    EXPECT_EQ(At(screen, 8, 3), Px(200, 100, 50, 255));
    EXPECT_EQ(At(screen, 9, 0), Px(0, 0, 0, 255));

    ClearBlack();
    gr_color(200, 100, 50, 255);
    // Code 1 lies below the space and has no glyph. Red comes out as 200 × 128 / 255 = 100,
    // rounded down.
    gr_text(&f.font, 0, 0, "\x01", false);
    screen = Drawn();
    // The '?' glyph (alpha 128) blended over black.
    EXPECT_EQ(At(screen, 0, 0), Px(100, 50, 25, 255));
    // Measuring multiplies the character count by the cell width, 4 × 3, without regard to what
    // fits on the screen.
    EXPECT_EQ(gr_measure(&f.font, "ABCD"), 12);
    int cw = 0, ch = 0;
    EXPECT_EQ(gr_font_size(&f.font, &cw, &ch), 0);
    // 3 × 10 + 4 = 34 checks width and height in one comparison.
    EXPECT_EQ(cw * 10 + ch, 34);
    EXPECT_EQ(gr_measure(nullptr, "x"), -1);
}

TEST_F(GraphicsTest, TextBlendsComputedByHand) {
    Start(4, 4);
    auto texture = GRSurface::Create(96, 2, 96, 1);  // cells of 1 × 1
    GRFont font{texture.get(), 1, 1};
    // Colour channels are mixed by the glyph value scaled by the colour's alpha. The alpha byte is
    // not mixed: a drawn pixel takes the colour's own alpha, hence 128 in two rows. Where nothing
    // is drawn the background's 255 stays.
    struct Case {
        uint8_t glyph;
        uint8_t colour_alpha;
        std::string expected;  // over (10, 20, 30, 255), colour (200, 100, 50)
    } cases[] = {
        {0, 255, Px(10, 20, 30, 255)},    {255, 255, Px(200, 100, 50, 255)},
        {128, 255, Px(105, 60, 40, 255)},  // (10·127 + 200·128) / 255 = 105, ...
        {255, 128, Px(105, 60, 40, 128)},  // glyph scaled: 255·128/255 = 128
        {128, 128, Px(57, 40, 35, 128)},   // g = 128·128/255 = 64: (10·191 + 200·64)/255 = 57
        {255, 0, Px(10, 20, 30, 255)},     // transparent colour: nothing drawn
    };
    for (const Case& c : cases) {
        // Sets each byte of the 96 × 2 texture to the same value, so the result does not depend on
        // which glyph "A" selects.
        memset(texture->data(), c.glyph, 192);
        gr_color(10, 20, 30, 255);
        gr_clear();
        gr_color(200, 100, 50, c.colour_alpha);
        gr_text(&font, 1, 1, "A", false);
        std::string screen = Drawn();
        EXPECT_EQ(At(screen, 1, 1), c.expected) << int(c.glyph) << "/" << int(c.colour_alpha);
    }
}

TEST_F(GraphicsTest, SixteenBitSurfacesDrawOnlyTheByteFill) {
    Start(8, 4, 2);
    // Flips alternate between two pages. The byte fill goes to one, and the calls expected to have
    // no effect go to the other, which is still zero and would show a stray write.
    Drawn();
    gr_color(5, 5, 5, 5);
    gr_clear();
    std::string filled = Drawn();
    EXPECT_EQ(filled, std::string(8 * 2 * 4, '\5'));
    // Four different bytes rule out the plain memset, and the pixel loop does not serve two-byte
    // pixels, so this clear must leave the page unchanged.
    gr_color(1, 2, 3, 4);
    gr_clear();
    auto block = Solid(2, 2, 9, 9, 9);
    gr_blit(block.get(), 0, 0, 2, 2, 0, 0);
    TestFont f;
    gr_text(&f.font, 0, 0, "A", false);
    // Nothing of that reached the buffer drawn into (cleared at start).
    EXPECT_EQ(Drawn(), std::string(8 * 2 * 4, '\0'));
    EXPECT_EQ(fb_->Memory().size(), static_cast<size_t>(8 * 2 * 4 * 2));
}

}  // namespace
}  // namespace minui::testing

namespace minui::testing {
namespace {

// Adds no members; it gives the ImageMagick comparison its own suite name while sharing Start,
// ClearBlack and Drawn.
class RotatedBlitTest : public GraphicsTest {};

TEST_F(RotatedBlitTest, AllFourRotationsMatchImageMagick) {
    if (!HaveTool("convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
    const std::string src = root() + "/src.png";
    bool ok = false;
    RunTool("convert -size 5x3 gradient:'#ff2000-#0040ff' -depth 8 PNG24:" + src, &ok);
    ASSERT_TRUE(ok);
    GRSurface* source = nullptr;
    ASSERT_EQ(res_create_display_surface(src.c_str(), &source), 0);
    // Takes ownership at once, so the surface is released even if a later assertion ends the test.
    std::unique_ptr<GRSurface> owned(source);

    Start(12, 8);
    struct Case {
        GRRotation rotation;
        int degrees;
    } cases[] = {{GRRotation::NONE, 0},
                 {GRRotation::RIGHT, 90},
                 {GRRotation::DOWN, 180},
                 {GRRotation::LEFT, 270}};
    for (const Case& c : cases) {
        gr_rotate(c.rotation);
        ClearBlack();
        // The 5 × 3 picture at (2, 1) ends at x = 7 and y = 4, so it fits both the 12 × 8 canvas
        // and the 8 × 12 one of a quarter turn.
        gr_blit(source, 0, 0, 5, 3, 2, 1);
        std::string screen = Drawn();
        // The canvas has the size seen by the drawing code. ImageMagick places the picture on it
        // upright and then turns the whole canvas, so each case ends at 12 × 8 again and can be
        // compared byte for byte with the panel.
        std::string canvas = std::to_string(gr_fb_width()) + "x" + std::to_string(gr_fb_height());
        std::string expected = RunTool("convert -size " + canvas + " xc:black " + src +
                                           " -geometry +2+1 -composite -rotate " +
                                           std::to_string(c.degrees) + " -depth 8 rgba:-",
                                       &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(screen, expected) << "rotation " << c.degrees;
    }
}

}  // namespace
}  // namespace minui::testing
