// The charger's animation: the device's description, or the built-in one.

#include <android-base/file.h>
#include <cutils/klog.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "charger/charger.h"
#include "platform/host/klog_capture.h"
#include "platform/host/sys_path.h"

namespace android {
namespace {

using platform::host::KlogCapture;

constexpr char kDescription[] = "/vendor/etc/res/values/charger/animation.txt";

// The Charger constructor needs a configuration, but InitAnimation asks it nothing, so the answers
// here do not affect the results.
class NoConfiguration : public ChargerConfigurationInterface {
  public:
    std::optional<bool> ChargerShouldKeepScreenOn() override { return std::nullopt; }
    bool ChargerIsOnline() override { return false; }
    void ChargerInitConfig(healthd_config*) override {}
    int ChargerRegisterEvent(int, BoundFunction, EventWakeup) override { return -1; }
    bool ChargerEnableSuspend() override { return false; }
};

// Points system paths at a temporary directory, so each test starts with no description file and
// sees only what Describe writes.
class InitAnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::host::SetSysRootForTesting(dir_.path);
        // Most of what InitAnimation logs is at debug level; level 7 lets those lines reach the
        // capture, and TearDown puts 6 back for other tests.
        klog_set_level(7);
    }
    void TearDown() override {
        klog_set_level(6);
        platform::host::SetSysRootForTesting("");
    }
    // Resolves the path the way InitAnimation does, so both meet under the temporary root. Calling
    // it again replaces the earlier description. A failed ASSERT here leaves only this helper, not
    // the test.
    void Describe(const std::string& content) {
        std::string path = platform::host::SysPath(kDescription);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(base::WriteStringToFile(content, path));
    }

    TemporaryDir dir_;
    NoConfiguration configuration_;
};

TEST_F(InitAnimationTest, WithoutADescriptionTheBuiltInAnimation) {
    Charger charger(&configuration_);
    KlogCapture capture;
    charger.InitAnimation();
    // The whole log is compared, so an extra or missing line fails too. A file that cannot be
    // opened gives both warnings, since the parse flag simply stays false, and then the settled
    // values are printed.
    EXPECT_EQ(capture.Texts(),
              (std::vector<std::string>{
                      "<4>charger: Could not open animation description at "
                      "/vendor/etc/res/values/charger/animation.txt\n",
                      "<4>charger: Could not parse animation description. Using default "
                      "animation with resources at /vendor/etc/res/images/default/\n",
                      "<7>charger: Animation Description:\n",
                      "<7>charger:   animation: 3 2 "
                      "'/vendor/etc/res/images/default/charger/battery_scale.png' (6)\n",
                      "<7>charger:   fail_file: "
                      "'/vendor/etc/res/images/default/charger/battery_fail.png'\n",
                      "<7>charger:   clock: 0 0 255 255 255 255 ''\n",
                      "<7>charger:   percent: 0 0 255 255 255 255 ''\n",
                      "<7>charger:   frame 00: 750 0 19\n",
                      "<7>charger:   frame 01: 750 0 39\n",
                      "<7>charger:   frame 02: 750 0 59\n",
                      "<7>charger:   frame 03: 750 0 79\n",
                      "<7>charger:   frame 04: 750 80 95\n",
                      "<7>charger:   frame 05: 750 0 100\n",
              }));
    const animation& anim = charger.battery_animation();
    // The count is asserted before the table is compared, so a failed fallback stops here.
    ASSERT_EQ(anim.num_frames, 6);
    // The animation's own copy of the table.
    EXPECT_NE(anim.frames, animation::default_frames().data());
}

// A usable description gives no warning at all. The names gain the images root and a .png ending,
// the position c is stored as 2147483647, and percent, which has no line here, keeps its defaults.
TEST_F(InitAnimationTest, ADescriptionNamesFilesUnderTheImages) {
    Describe("# device animation\n"
             "animation: 4 1 charger/scale\n"
             "fail: charger/fail\n"
             "clock_display: c -10 255 0 0 128 charger/clock_font\n"
             "frame: 500 0 49\n"
             "frame: 600 50 100\n");
    Charger charger(&configuration_);
    KlogCapture capture;
    charger.InitAnimation();
    EXPECT_EQ(capture.Texts(),
              (std::vector<std::string>{
                      "<7>charger: Animation Description:\n",
                      "<7>charger:   animation: 4 1 '/vendor/etc/res/images/charger/scale.png' "
                      "(2)\n",
                      "<7>charger:   fail_file: '/vendor/etc/res/images/charger/fail.png'\n",
                      "<7>charger:   clock: 2147483647 -10 255 0 0 128 "
                      "'/vendor/etc/res/images/charger/clock_font.png'\n",
                      "<7>charger:   percent: 0 0 255 255 255 255 ''\n",
                      "<7>charger:   frame 00: 500 0 49\n",
                      "<7>charger:   frame 01: 600 50 100\n",
              }));
}

// The first description lacks a frame line; the second has everything needed but ends in an
// unknown keyword. Either one must be discarded as a whole.
TEST_F(InitAnimationTest, AnUnusableDescriptionGivesTheBuiltInAnimation) {
    struct Case {
        const char* content;
        const char* error;
    };
    const Case cases[] = {
            {"animation: 4 1 charger/scale\n",
             "<3>charger: Bad animation description. Provide the 'animation: ' line and at least "
             "one 'frame: ' line.\n"},
            {"animation: 4 1 charger/scale\nframe: 500 0 100\nsparkle: on\n",
             "<3>charger: Malformed animation description line: sparkle: on\n"},
    };
    // Each round overwrites the file and builds a new charger and capture, so nothing parsed or
    // logged in one case reaches the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Describe(c.content);
        Charger charger(&configuration_);
        KlogCapture capture;
        charger.InitAnimation();
        std::vector<std::string> texts = capture.Texts();
        // An assertion rather than an expectation, because the lines after it index into the
        // vector.
        ASSERT_GE(texts.size(), 3u);
        EXPECT_EQ(texts[0], c.error);
        EXPECT_EQ(texts[1],
                  "<4>charger: Could not parse animation description. Using default animation "
                  "with resources at /vendor/etc/res/images/default/\n");
        const animation& anim = charger.battery_animation();
        // Both descriptions asked for 4 cycles, and the second also supplied a frame. Finding 6
        // frames and 3 cycles shows that no half-parsed value survived the fallback.
        EXPECT_EQ(anim.num_frames, 6);
        EXPECT_EQ(anim.num_cycles, 3);
        EXPECT_EQ(anim.animation_file, "/vendor/etc/res/images/default/charger/battery_scale.png");
        EXPECT_EQ(anim.fail_file, "/vendor/etc/res/images/default/charger/battery_fail.png");
    }
}

}  // namespace
}  // namespace android
