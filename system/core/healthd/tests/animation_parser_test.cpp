/*
 * Feeds battery animation descriptions to the parser as strings and checks the numbers, file names
 * and frame table it fills in, and the kernel log lines it writes. A log capture is set up before
 * the call wherever the log matters, so that its text can be compared whole. Whole descriptions go
 * through parse_animation_desc, where a refusal must leave no frames behind; the text after a
 * display keyword also goes straight to parse_text_field, where a refusal must leave the field at
 * its defaults.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "healthd/animation.h"
#include "platform/host/klog_capture.h"

namespace {

using android::animation;
using android::parse_animation_desc;
using android::parse_text_field;
using platform::host::KlogCapture;

constexpr int kCenter = animation::text_field::CENTER_VAL;
// Logged when the text ends without an animation line, without a frame line or without both; the
// rows below reach it in all three ways.
constexpr char kNoFrames[] =
    "<3>charger: Bad animation description. Provide the 'animation: ' line and at least one "
    "'frame: ' line.\n";

// The three numbers of a frame line in their written order, so that whole tables compare with one
// ==.
struct Frame {
    int time, min, max;
    bool operator==(const Frame& o) const { return time == o.time && min == o.min && max == o.max; }
};

// Reads no entry when num_frames is 0, so it also works on an animation whose frames pointer is
// null.
std::vector<Frame> FramesOf(const animation& anim) {
    std::vector<Frame> out;
    for (int i = 0; i < anim.num_frames; ++i) {
        out.push_back(
            {anim.frames[i].disp_time, anim.frames[i].min_level, anim.frames[i].max_level});
    }
    return out;
}

TEST(AnimationParserTest, CommentsBlankAndIndentedLines) {
    const std::string desc =
        "# a comment\n"
        "\n"
        "   \t\n"
        "   # an indented comment\n"
        "  animation: 4 3 charger/battery_scale\n"
        "\tfail: charger/battery_fail\n"
        "  clock_display: c c 255 0 0 128 font_clock\n"
        "percent_display: -10 c 1 2 3 4 font_percent\n"
        "  frame: 500 0 19\n"
        "frame: 600 20 100\n";
    animation anim;
    // Must exist before the parse; an empty capture then shows that comments and blank lines are
    // skipped without a message.
    KlogCapture capture;
    ASSERT_TRUE(parse_animation_desc(desc, &anim));
    EXPECT_EQ(capture.Joined(), "");
    EXPECT_EQ(anim.num_cycles, 4);
    EXPECT_EQ(anim.first_frame_repeats, 3);
    EXPECT_EQ(anim.animation_file, "charger/battery_scale");
    EXPECT_EQ(anim.fail_file, "charger/battery_fail");
    EXPECT_EQ(anim.text_clock.pos_x, kCenter);
    EXPECT_EQ(anim.text_clock.pos_y, kCenter);
    EXPECT_EQ(anim.text_clock.color_r, 255);
    EXPECT_EQ(anim.text_clock.color_g, 0);
    EXPECT_EQ(anim.text_clock.color_a, 128);
    EXPECT_EQ(anim.text_clock.font_file, "font_clock");
    EXPECT_EQ(anim.text_percent.pos_x, -10);
    EXPECT_EQ(anim.text_percent.pos_y, kCenter);
    EXPECT_EQ(anim.text_percent.font_file, "font_percent");
    EXPECT_EQ(FramesOf(anim), (std::vector<Frame>{{500, 0, 19}, {600, 20, 100}}));
}

// Blanks after the colon may be absent or repeated, and the fields come out the same: "frame:   7
// 8   9" gives time 7, levels 8 to 9.
TEST(AnimationParserTest, KeywordLinesWithoutOrWithManyBlanksAfterTheColon) {
    animation anim;
    ASSERT_TRUE(parse_animation_desc(
        "animation:1 1 scale\nfail:x\nclock_display:c 5 1 2 3 4 f\nframe:100 0 100\n", &anim));
    EXPECT_EQ(anim.animation_file, "scale");
    EXPECT_EQ(anim.fail_file, "x");
    EXPECT_EQ(anim.text_clock.pos_y, 5);
    EXPECT_EQ(FramesOf(anim), (std::vector<Frame>{{100, 0, 100}}));

    animation spaced;
    ASSERT_TRUE(parse_animation_desc(
        "animation:   2 1   scale\nfail:    x y\npercent_display:   c c 1 2 3 4 f\n"
        "frame:   7   8   9\n",
        &spaced));
    EXPECT_EQ(spaced.animation_file, "scale");
    EXPECT_EQ(spaced.fail_file, "x y");  // the whole rest of the line
    EXPECT_EQ(spaced.text_percent.pos_x, kCenter);
    EXPECT_EQ(FramesOf(spaced), (std::vector<Frame>{{7, 8, 9}}));
}

TEST(AnimationParserTest, EachErrorEndsTheParseWithItsLine) {
    // Good lines put before or after the bad one, so that only the bad line can be the reason for
    // the refusal.
    const std::string frames = "animation: 3 2 scale\nframe: 750 0 100\n";
    struct Case {
        std::string desc;
        std::string log;
    };
    // The log repeats the offending line as written, trailing blank included ("animation: 3 2 ").
    // A keyword must match up to its colon, so "animations:" is malformed and is not taken for
    // "animation:".
    const std::vector<Case> cases = {
        {"animation:\n" + frames, "<3>charger: Malformed animation description line: animation:\n"},
        {"animation: 3\n" + frames, "<3>charger: Bad animation format: animation: 3\n"},
        {"animation: 3 2\n" + frames, "<3>charger: Bad animation format: animation: 3 2\n"},
        {"animation: 3 2 \n" + frames, "<3>charger: Bad animation format: animation: 3 2 \n"},
        {"animation: x 2 scale\n", "<3>charger: Bad animation format: animation: x 2 scale\n"},
        {frames + "clock_display: c c 255 255 255 255\n",
         "<3>charger: Bad clock_display format: clock_display: c c 255 255 255 255\n"},
        {frames + "clock_display: 1 2 3\n",
         "<3>charger: Bad clock_display format: clock_display: 1 2 3\n"},
        {frames + "percent_display: c x 1 2 3 4 f\n",
         "<3>charger: Bad percent_display format: percent_display: c x 1 2 3 4 f\n"},
        {frames + "frame: 1 2\n", "<3>charger: Malformed animation description line: frame: 1 2\n"},
        {frames + "animations: 1 1 x\n",
         "<3>charger: Malformed animation description line: animations: 1 1 x\n"},
        {"animation: 3 2 scale\n", kNoFrames},
        {"frame: 750 0 100\n", kNoFrames},
        {"", kNoFrames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        animation anim;
        KlogCapture capture;
        EXPECT_FALSE(parse_animation_desc(c.desc, &anim));
        EXPECT_EQ(capture.Joined(), c.log);
        // In the rows that begin with the good lines a frame was already read by the time of the
        // error, so this also checks that a failed parse drops it.
        EXPECT_EQ(anim.frames, nullptr);
        EXPECT_EQ(anim.num_frames, 0);
    }
}

TEST(AnimationParserTest, WithoutAFrameLineTheCallerFallsBackToTheDefaultTable) {
    animation anim;
    EXPECT_FALSE(parse_animation_desc("animation: 3 2 scale\n", &anim));
    // Starts again from a fresh object, which brings back the default 3 cycles and 2 repeats
    // checked at the end.
    anim = animation();
    anim.use_default_frames();
    EXPECT_EQ(
        FramesOf(anim),
        (std::vector<Frame>{
            {750, 0, 19}, {750, 0, 39}, {750, 0, 59}, {750, 0, 79}, {750, 80, 95}, {750, 0, 100}}));
    EXPECT_EQ(anim.num_cycles, 3);
    EXPECT_EQ(anim.first_frame_repeats, 2);
}

TEST(TextFieldTest, TheFourFormsAndTheirRefusals) {
    struct Case {
        const char* text;
        bool ok;
        int x, y;
        const char* font;
    };
    // Each position is a number or "c". The font name ends at the next blank, unlike the fail
    // name, which takes the rest of the line. In "c c 1 2 3 font" the font stands where the fourth
    // colour number belongs, so the row is refused. A leading blank is refused here, although a
    // description may have several after the colon.
    const std::vector<Case> cases = {
        {"c c 1 2 3 4 font", true, kCenter, kCenter, "font"},
        {"c -10 1 2 3 4 font", true, kCenter, -10, "font"},
        {"-10 c 1 2 3 4 font", true, -10, kCenter, "font"},
        {"-10 -10 1 2 3 4 font", true, -10, -10, "font"},
        {"0 0 1 2 3 4 font extra", true, 0, 0, "font"},
        {"c c 1 2 3 4", false, 0, 0, ""},
        {"-10 -10 1 2 3 4 ", false, 0, 0, ""},
        {"c c 1 2 3 font", false, 0, 0, ""},
        {" c c 1 2 3 4 font", false, 0, 0, ""},
        {"x y 1 2 3 4 font", false, 0, 0, ""},
        {"", false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        animation::text_field field;
        ASSERT_EQ(parse_text_field(c.text, &field), c.ok);
        // The refused rows expect 0, 0 and an empty font, which are the defaults of a new field.
        EXPECT_EQ(field.pos_x, c.x);
        EXPECT_EQ(field.pos_y, c.y);
        EXPECT_EQ(field.font_file, c.font);
        if (c.ok) {
            EXPECT_EQ(field.color_r, 1);
            EXPECT_EQ(field.color_g, 2);
            EXPECT_EQ(field.color_b, 3);
            EXPECT_EQ(field.color_a, 4);
        } else {
            // Red is 1 in the row texts that have numbers, so a field written before the refusal
            // would show 1 here.
            EXPECT_EQ(field.color_r, 255);  // a refused field is left as it was
        }
    }
}

}  // namespace
