#include "healthd/healthd_draw.h"

#include <android-base/file.h>
#include <cutils/klog.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fake_kms.h"
#include "minui_fixture.h"
#include "platform/host/klog_capture.h"
#include "platform/host/virtual_clock.h"
#include "run_tool.h"

namespace {

using android::animation;
using minui::testing::FakeKms;
using minui::testing::RunTool;
using minui::testing::SingleDisplayCard;
using platform::host::KlogCapture;

// Glyphs of the test font: 6 × 10, a random black-and-white pattern each.
constexpr int kCharWidth = 6;
constexpr int kCharHeight = 10;

std::string Px(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return std::string{char(r), char(g), char(b), char(a)};
}

// "" when the screens are equal; else how many pixels differ and the first one.
std::string Diff(const std::string& shown, const std::string& expected, int width) {
    if (shown.size() != expected.size()) {
        return "sizes " + std::to_string(shown.size()) + " and " + std::to_string(expected.size());
    }
    size_t count = 0, first = 0;
    for (size_t i = 0; i < shown.size(); i += 4) {
        if (shown.compare(i, 4, expected, i, 4) != 0 && count++ == 0) first = i / 4;
    }
    if (count == 0) return "";
    auto hex = [](const std::string& s, size_t at) {
        char buf[16];
        snprintf(buf, sizeof(buf), "%02x%02x%02x%02x", uint8_t(s[at]), uint8_t(s[at + 1]),
                 uint8_t(s[at + 2]), uint8_t(s[at + 3]));
        return std::string(buf);
    };
    return std::to_string(count) + " pixels differ, first at (" + std::to_string(first % width) +
           ", " + std::to_string(first / width) + "): " + hex(shown, first * 4) + " instead of " +
           hex(expected, first * 4);
}

class HealthdDrawTest : public minui::testing::MinuiTest {
  protected:
    void SetUp() override {
        MinuiTest::SetUp();
        // 4-byte pixels, r g b a in memory: the layout of ImageMagick's rgba.
        android::base::SetProperty("ro.minui.pixel_format", "ABGR_8888");
        klog_set_level(KLOG_DEBUG_LEVEL);
        have_convert_ = minui::testing::HaveTool("convert");
    }
    void TearDown() override {
        draw_.reset();
        MinuiTest::TearDown();
        kms_.reset();
        klog_set_level(KLOG_INFO_LEVEL);
    }

    // A screen of `w` × `h` on the fake KMS device, and a drawer on it.
    void Start(int w, int h) {
        w_ = w;
        h_ = h;
        kms_ = std::make_unique<FakeKms>(std::vector{SingleDisplayCard(w, h)});
        draw_ = HealthdDraw::Create(&anim_);
        ASSERT_NE(draw_, nullptr);
    }
    // What the last flip put on the screen.
    std::string Shown() const { return kms_->FramebufferBytes(kms_->flips.back().fb); }

    std::string Convert(const std::string& args) {
        bool ok = false;
        std::string out = RunTool("convert " + args + " 2>/dev/null", &ok);
        EXPECT_TRUE(ok) << args;
        return out;
    }
    std::string Path(const std::string& name) const { return root() + "/" + name; }
    // The font as ImageMagick makes it: 96 glyphs wide, regular and bold rows.
    std::string MakeFont(const std::string& name) {
        const std::string path = Path(name);
        Convert(
            "-size " + std::to_string(96 * kCharWidth) + "x" + std::to_string(2 * kCharHeight) +
            " xc: -seed 7 +noise Random -colorspace Gray -threshold 50% -define png:color-type=0"
            " -define png:bit-depth=8 " +
            path);
        return path;
    }
    // Black canvas with `text` of the font at (x, y), drawn in white.
    std::string TextArgs(const std::string& font, const std::string& text, int x, int y) {
        std::string args;
        for (size_t i = 0; i < text.size(); ++i) {
            int glyph = text[i] - ' ';
            args += " \\( " + font + " -crop " + std::to_string(kCharWidth) + "x" +
                    std::to_string(kCharHeight) + "+" + std::to_string(glyph * kCharWidth) +
                    "+0 +repage \\) -geometry +" + std::to_string(x + kCharWidth * int(i)) + "+" +
                    std::to_string(y) + " -composite";
        }
        return args;
    }
    std::string Canvas() const {
        return "-size " + std::to_string(w_) + "x" + std::to_string(h_) + " xc:black";
    }

    std::unique_ptr<FakeKms> kms_;
    animation anim_;
    std::unique_ptr<HealthdDraw> draw_;
    int w_ = 0, h_ = 0;
    bool have_convert_ = false;
};

// Frame i of a strip made by ImageMagick (rows interleaved, "Frames" text chunk).
class StripTest : public HealthdDrawTest {
  protected:
    void SetUp() override {
        HealthdDrawTest::SetUp();
        if (!have_convert_ || !minui::testing::HaveTool("pngcrush")) {
            GTEST_SKIP() << "ImageMagick's convert or pngcrush is not installed";
        }
        const char* colours[] = {"'#ff2000-#0040ff'", "'#10e030-#f0f000'", "'#8010ff-#00ffff'"};
        std::string frames;
        for (int i = 0; i < 3; ++i) {
            frames_.push_back(Path("frame" + std::to_string(i) + ".png"));
            Convert("-size 20x10 gradient:" + std::string(colours[i]) +
                    " -depth 8 PNG24:" + frames_.back());
            frames += " " + frames_.back();
        }
        // Side by side, one row of the three is three rows of the strip.
        std::string raw = Convert(frames + " +append -depth 8 rgb:-");
        ASSERT_TRUE(android::base::WriteStringToFile(raw, Path("strip.rgb")));
        Convert("-size 20x30 -depth 8 rgb:" + Path("strip.rgb") + " PNG24:" + Path("plain.png"));
        bool ok = false;
        RunTool("pngcrush -q -text b Frames 3 " + Path("plain.png") + " " + Path("strip.png"), &ok);
        ASSERT_TRUE(ok);

        int count = 0, fps = 0;
        ASSERT_EQ(
            res_create_multi_display_surface(Path("strip.png").c_str(), &count, &fps, &surfaces_),
            0);
        ASSERT_EQ(count, 3);
        std::vector<animation::frame> table;
        for (int i = 0; i < 3; ++i) table.push_back({750, 0, 100, surfaces_[i]});
        anim_.set_frames(table);
        anim_.cur_status = 2;  // charging
        anim_.cur_level = 50;
    }
    void TearDown() override {
        if (surfaces_) {
            for (int i = 0; i < 3; ++i) res_free_surface(surfaces_[i]);
            delete[] surfaces_;
        }
        HealthdDrawTest::TearDown();
    }

    std::vector<std::string> frames_;
    GRSurface** surfaces_ = nullptr;
};

TEST_F(StripTest, TheCurrentFrameOfTheStripIsDrawnCentred) {
    Start(64, 48);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        anim_.cur_frame = frame;
        KlogCapture capture;
        draw_->redraw_screen(&anim_, nullptr);
        EXPECT_EQ(Diff(Shown(),
                       Convert(Canvas() + " " + frames_[frame] +
                               " -gravity center -composite -depth 8 rgba:-"),
                       w_),
                  "");
        EXPECT_EQ(capture.Joined(),
                  "<7>charger: drawing surface 20x10+22+19\n"
                  "<7>charger: drawing frame #" +
                      std::to_string(frame) + " min_cap=0 time=750\n");
    }
}

TEST_F(StripTest, DisplayZeroIsTurnedRightAndTheFrameStaysCentred) {
    Start(64, 48);
    anim_.cur_frame = 2;
    draw_->rotate_screen(0);
    draw_->redraw_screen(&anim_, nullptr);
    EXPECT_EQ(Diff(Shown(),
                   Convert("-size 48x64 xc:black " + frames_[2] +
                           " -gravity center -composite -rotate 90 -depth 8 rgba:-"),
                   w_),
              "");
    draw_->rotate_screen(1);
    draw_->redraw_screen(&anim_, nullptr);
    EXPECT_EQ(
        Diff(Shown(),
             Convert(Canvas() + " " + frames_[2] + " -gravity center -composite -depth 8 rgba:-"),
             w_),
        "");
}

class TextTest : public HealthdDrawTest {
  protected:
    void SetUp() override {
        HealthdDrawTest::SetUp();
        if (!have_convert_) GTEST_SKIP() << "ImageMagick's convert is not installed";
        font_ = MakeFont("clock.png");
        const char* tz = getenv("TZ");
        if (tz) saved_tz_ = tz;
        had_tz_ = tz != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (had_tz_) {
            setenv("TZ", saved_tz_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
        HealthdDrawTest::TearDown();
    }
    std::string font_;
    std::string saved_tz_;
    bool had_tz_ = false;
};

TEST_F(TextTest, TheClockShowsTheWallTimeOfTheClockSeam) {
    platform::host::VirtualClock clock(0, 1700000000);  // 2023-11-14 22:13:20 UTC
    anim_.text_clock.font_file = font_;
    anim_.text_clock.pos_x = animation::text_field::CENTER_VAL;
    anim_.text_clock.pos_y = 4;
    anim_.cur_status = 2;
    anim_.cur_level = 50;
    anim_.use_default_frames();  // no surfaces: only the clock shows
    Start(64, 48);
    ASSERT_NE(anim_.text_clock.font, nullptr);

    KlogCapture capture;
    draw_->redraw_screen(&anim_, nullptr);
    const int x = (64 - 5 * kCharWidth) / 2;
    EXPECT_EQ(
        Diff(Shown(), Convert(Canvas() + TextArgs(font_, "22:13", x, 4) + " -depth 8 rgba:-"), w_),
        "");
    EXPECT_NE(capture.Joined().find("<7>charger: drawing clock 22:13 17 4\n"), std::string::npos);

    clock.AdvanceMs(47 * 60 * 1000);
    draw_->redraw_screen(&anim_, nullptr);
    EXPECT_EQ(
        Diff(Shown(), Convert(Canvas() + TextArgs(font_, "23:00", x, 4) + " -depth 8 rgba:-"), w_),
        "");
}

TEST_F(TextTest, PercentOfTheLevelOrOneHundredWhenFull) {
    anim_.text_percent.font_file = font_;
    anim_.text_percent.pos_x = -10;
    anim_.text_percent.pos_y = -10;
    anim_.use_default_frames();
    Start(64, 48);
    struct Case {
        int status, level;
        const char* text;  // "": nothing drawn
    } cases[] = {{2, 42, "42%"}, {5, 42, "100%"}, {5, -1, "100%"}, {3, 7, "7%"}, {2, -1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        anim_.cur_status = c.status;
        anim_.cur_level = c.level;
        draw_->clear_screen();
        KlogCapture capture;
        draw_->draw_percent(&anim_);
        gr_flip();
        const int len = static_cast<int>(strlen(c.text));
        const int x = 64 - 10 - len * kCharWidth;
        const int y = 48 - 10 - kCharHeight;
        EXPECT_EQ(Diff(Shown(),
                       Convert(Canvas() + TextArgs(font_, c.text, x, y) + " -depth 8 rgba:-"), w_),
                  "");
        if (len > 0) {
            EXPECT_EQ(capture.Joined(), "<7>charger: drawing percent " + std::string(c.text) + " " +
                                            std::to_string(x) + " " + std::to_string(y) + "\n");
        } else {
            EXPECT_EQ(capture.Joined(), "");
        }
    }
}

TEST_F(TextTest, UnknownScreenWithTheSystemFont) {
    const std::string dir = root() + "/res/images";
    ASSERT_EQ(system(("mkdir -p " + dir + " && cp " + font_ + " " + dir + "/font.png").c_str()), 0);
    Start(128, 96);
    anim_.cur_status = 1;
    anim_.cur_level = 50;
    draw_->redraw_screen(&anim_, nullptr);

    // "Charging!" centred; "??/100" centred 25 rows below the end of the first line.
    const int y1 = (96 - kCharHeight) / 2;
    const int y2 = y1 + kCharHeight + 25;
    std::string expected =
        Convert(Canvas() + TextArgs(font_, "Charging!", (128 - 9 * kCharWidth) / 2, y1) +
                TextArgs(font_, "?\?/100", (128 - 6 * kCharWidth) / 2, y2) + " -depth 8 rgba:-");
    // White in the composite is the unknown screen's green.
    const std::string white = Px(255, 255, 255, 255);
    for (size_t i = 0; i + 4 <= expected.size(); i += 4) {
        if (expected.compare(i, 4, white) == 0) expected.replace(i, 4, Px(164, 198, 57, 255));
    }
    EXPECT_EQ(Diff(Shown(), expected, w_), "");
}

TEST_F(HealthdDrawTest, UnknownScreenWithAnImageOrNeitherImageNorFont) {
    if (!have_convert_) GTEST_SKIP() << "ImageMagick's convert is not installed";
    Convert("-size 16x8 gradient:'#ff0000-#00ff00' -depth 8 PNG24:" + Path("fail.png"));
    GRSurface* fail = nullptr;
    ASSERT_EQ(res_create_display_surface(Path("fail.png").c_str(), &fail), 0);
    std::unique_ptr<GRSurface> owned(fail);

    KlogCapture capture;
    Start(64, 48);  // no font under /res/images
    EXPECT_EQ(capture.Joined(), "<4>charger: No system font, screen fallback text not available\n");
    anim_.use_default_frames();
    anim_.cur_level = 50;
    anim_.cur_status = 1;
    draw_->redraw_screen(&anim_, fail);
    EXPECT_EQ(Diff(Shown(),
                   Convert(Canvas() + " " + Path("fail.png") +
                           " -gravity center -composite -depth 8 rgba:-"),
                   w_),
              "");

    // A negative level or no frames also mean the unknown screen.
    anim_.cur_status = 2;
    anim_.cur_level = -1;
    capture.Clear();
    draw_->redraw_screen(&anim_, nullptr);
    EXPECT_EQ(capture.Joined(), "<4>charger: Charging, level unknown\n");
    std::string black;
    for (int i = 0; i < 64 * 48; ++i) black += Px(0, 0, 0, 255);
    EXPECT_EQ(Diff(Shown(), black, w_), "");
}

TEST_F(HealthdDrawTest, DetermineXyUsesTheFieldFontsSize) {
    Start(64, 48);  // no system font: its height is 0
    GRFont font{nullptr, kCharWidth, kCharHeight};
    constexpr int C = animation::text_field::CENTER_VAL;
    struct Case {
        int pos_x, pos_y, length;
        int x, y;
    } cases[] = {
        {C, C, 5, (64 - 30) / 2, (48 - 10) / 2},
        {C, C, 4, (64 - 24) / 2, (48 - 10) / 2},
        {0, 0, 5, 0, 0},
        {10, 5, 5, 10, 5},
        {-10, -10, 5, 64 - 10 - 30, 48 - 10 - 10},
        {-1, -1, 3, 64 - 1 - 18, 48 - 1 - 10},
        {-10, C, 4, 64 - 10 - 24, 19},
        {C, -10, 4, 20, 28},
    };
    for (const Case& c : cases) {
        animation::text_field field;
        field.font = &font;
        field.pos_x = c.pos_x;
        field.pos_y = c.pos_y;
        int x = -99, y = -99;
        draw_->determine_xy(field, c.length, &x, &y);
        EXPECT_EQ(x, c.x) << c.pos_x << "," << c.pos_y << " length " << c.length;
        EXPECT_EQ(y, c.y) << c.pos_x << "," << c.pos_y << " length " << c.length;
    }
}

TEST_F(TextTest, DrawTextCentresAndReturnsTheRowBelowInTheSystemFont) {
    const std::string dir = root() + "/res/images";
    ASSERT_EQ(system(("mkdir -p " + dir + " && cp " + font_ + " " + dir + "/font.png").c_str()), 0);
    Start(64, 48);
    const GRFont* sys = gr_sys_font();
    ASSERT_NE(sys, nullptr);
    GRFont tall{sys->texture, kCharWidth, 2 * kCharHeight};  // height is the system font's
    EXPECT_EQ(draw_->draw_text(sys, -1, -1, "ab"), (48 - kCharHeight) / 2 + kCharHeight);
    EXPECT_EQ(draw_->draw_text(sys, 3, 7, "ab"), 7 + kCharHeight);
    EXPECT_EQ(draw_->draw_text(&tall, 3, 7, "ab"), 7 + kCharHeight);
}

TEST_F(HealthdDrawTest, CreateWithoutGraphicsOrWithMissingFonts) {
    {
        KlogCapture capture;
        EXPECT_EQ(HealthdDraw::Create(&anim_), nullptr);  // no display device at all
        EXPECT_EQ(capture.Joined(), "<3>charger: gr_init failed\n");
    }
    anim_.text_clock.font_file = Path("missing-clock.png");
    anim_.text_percent.font_file = Path("missing-percent.png");
    KlogCapture capture;
    Start(64, 48);
    EXPECT_EQ(capture.Joined(),
              "<4>charger: No system font, screen fallback text not available\n"
              "<3>charger: Could not load time font (-1)\n"
              "<3>charger: Could not load percent font (-1)\n");
    EXPECT_EQ(anim_.text_clock.font, nullptr);
}

TEST_F(TextTest, TheDrawerOwnsTheFontsItLoaded) {
    anim_.text_clock.font_file = font_;
    anim_.text_percent.font_file = font_;
    Start(64, 48);
    ASSERT_NE(anim_.text_clock.font, nullptr);
    ASSERT_NE(anim_.text_percent.font, nullptr);
    EXPECT_NE(anim_.text_clock.font, anim_.text_percent.font);
    draw_.reset();  // frees both (asan); the animation forgets them
    EXPECT_EQ(anim_.text_clock.font, nullptr);
    EXPECT_EQ(anim_.text_percent.font, nullptr);
}

}  // namespace
