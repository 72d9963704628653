// The charger on a virtual clock, drawn on a fake KMS device with input from
// fake evdev devices: what it logs (at level 7), restarts, powers off, sets
// and shows.

#include <android-base/file.h>
#include <android-base/properties.h>
#include <cutils/klog.h>
#include <gtest/gtest.h>
#include <sys/epoll.h>
#include <sys/reboot.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "charger/charger.h"
#include "fake_evdev.h"
#include "fake_kms.h"
#include "platform/host/klog_capture.h"
#include "platform/host/properties.h"
#include "platform/host/reboot_recorder.h"
#include "platform/host/sys_path.h"
#include "platform/host/virtual_clock.h"
#include "run_tool.h"

namespace android {
namespace {

using aidl::android::hardware::health::BatteryStatus;
using minui::testing::FakeCard;
using minui::testing::FakeEvdev;
using minui::testing::FakeKms;
using minui::testing::RunTool;
using platform::host::KlogCapture;
using platform::host::VirtualClock;

constexpr int64_t kStart = 1000000;  // the virtual clock's first reading, ms
// The recorder's commands are compared as int, so the reboot constants are converted once here.
constexpr int kRestart = static_cast<int>(RB_AUTOBOOT);
constexpr int kPowerOff = static_cast<int>(RB_POWER_OFF);
constexpr char kImages[] = "/vendor/etc/res/images/default/charger";

// Stands in for the health service. Tests switch online through Reading, the boot minimum is fixed
// at 11, and the input callback is kept so that a test can fire it by hand.
class FakeConfiguration : public ChargerConfigurationInterface {
  public:
    std::optional<bool> ChargerShouldKeepScreenOn() override { return keep_screen_on; }
    bool ChargerIsOnline() override { return online; }
    void ChargerInitConfig(healthd_config* config) override {
        ++init_calls;
        config->bootMinimumCapacity = 11;
    }
    int ChargerRegisterEvent(int fd, BoundFunction func, EventWakeup wakeup) override {
        // Stored instead of being put on an epoll loop; ChargerTest::Input calls it directly.
        events.push_back({fd, std::move(func), wakeup});
        return 0;
    }
    bool ChargerEnableSuspend() override { return false; }

    struct Event {
        int fd;
        BoundFunction func;
        EventWakeup wakeup;
    };
    std::optional<bool> keep_screen_on;
    bool online = true;
    int init_calls = 0;
    std::vector<Event> events;
};

// A strip of six 40 × 30 frames and a 30 × 20 unknown-battery image, made by
// ImageMagick once per run.
class Images {
  public:
    // Built on the first call and kept until the process ends, so the external tools run once
    // however many tests need the pictures.
    static const Images& Get() {
        static Images* images = new Images;
        return *images;
    }
    bool ok() const { return ok_; }
    // Each test has its own system root, so the shared pictures are copied into it before the
    // charger starts.
    void CopyTo(const std::string& dir) const {
        std::filesystem::create_directories(dir);
        for (const char* name : {"battery_scale.png", "battery_fail.png"}) {
            std::filesystem::copy_file(std::string(dir_.path) + "/" + name, dir + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }

  private:
    Images() {
        // Returning early leaves ok_ false, which makes Start skip the test instead of failing it
        // on a machine without the tools.
        if (!minui::testing::HaveTool("convert") || !minui::testing::HaveTool("pngcrush")) return;
        std::string d = dir_.path;
        bool a = false, b = false, c = false;
        // The six colours are stacked into one picture 40 wide and 180 high, one 30-row band for
        // each frame.
        RunTool("convert -size 40x30 xc:'#ff0000' xc:'#00ff00' xc:'#0000ff' xc:'#ffff00' "
                "xc:'#00ffff' xc:'#ff00ff' -append PNG24:" + d + "/strip.png 2>&1",
                &a);
        // Adds the text entry Frames with the value 6. That count has to equal the built-in
        // animation's six frames, or LoadImages would reject the strip.
        RunTool("pngcrush -q -text b Frames 6 " + d + "/strip.png " + d +
                        "/battery_scale.png 2>&1",
                &b);
        RunTool("convert -size 30x20 xc:'#808080' PNG24:" + d + "/battery_fail.png 2>&1", &c);
        ok_ = a && b && c;
    }
    TemporaryDir dir_;
    bool ok_ = false;
};

// Drives a real Charger by hand: Start builds the fake devices and runs OnInit, Reading and Input
// deliver events, and Pass and RunFor take the place of the health loop. Time moves only when a
// test or RunFor advances the virtual clock, so logged times can be compared exactly.
class ChargerTest : public ::testing::Test {
  public:
    // Properties are cleared before the pixel format is set. Clock and capture exist before Start,
    // so the start-up lines are captured with virtual times.
    void SetUp() override {
        unsetenv("WV_PROPERTY_FILE");
        platform::host::ResetPropertiesForTesting();
        dir_ = std::make_unique<TemporaryDir>();
        platform::host::SetSysRootForTesting(dir_->path);
        platform::host::ClearRecordedRebootCommands();
        // 4-byte pixels, so that frames are drawn.
        base::SetProperty("ro.minui.pixel_format", "RGBX_8888");
        clock_ = std::make_unique<VirtualClock>(kStart);
        capture_ = std::make_unique<KlogCapture>();
        klog_set_level(7);
    }
    // The charger goes first because it holds surfaces, then the graphics and input libraries are
    // closed, and only then the fake devices they were using. It also runs in the middle of the
    // table tests and after a skipped Start, where the empty pointers make the resets do nothing.
    void TearDown() override {
        charger_.reset();
        gr_exit();
        ev_exit();
        evdev_.reset();
        kms_.reset();
        capture_.reset();
        clock_.reset();
        klog_set_level(6);
        platform::host::SetSysRootForTesting("");
        platform::host::ResetPropertiesForTesting();
        platform::host::ClearRecordedRebootCommands();
        dir_.reset();
    }

    // One 320 × 240 display unless `cards` says otherwise; a keyboard with a lid.
    void Start(std::vector<FakeCard> cards = {minui::testing::SingleDisplayCard(320, 240)}) {
        // The skip returns from Start alone, which is why callers check IsSkipped afterwards.
        if (!Images::Get().ok()) GTEST_SKIP() << "ImageMagick's convert or pngcrush is missing";
        // The pictures have to be in place before OnInit, since LoadImages reads them there.
        Images::Get().CopyTo(platform::host::SysPath(kImages));
        kms_ = std::make_unique<FakeKms>(std::move(cards));
        evdev_ = std::make_unique<FakeEvdev>(dir_->path);
        evdev_->AddDevice("event0", {EV_SYN, EV_KEY, EV_SW});
        charger_ = std::make_unique<Charger>(&config_);
        InitHealthdConfig(&healthd_config_);
        charger_->OnInit(&healthd_config_);
    }

    // The charger learns the plug state from the configuration and the level from the reading, so
    // both are changed together to keep a heartbeat from seeing a mixed state.
    void Reading(int level, BatteryStatus status, bool online) {
        config_.online = online;
        charger_->OnHealthInfoChanged({level, status});
    }
    // One pass of the loop without its wait: the charger's timeout.
    int Pass() {
        charger_->OnHeartbeat();
        return charger_->OnPrepareToWait();
    }
    // The loop for `ms` of virtual time, waking when the charger asks (0 or
    // -1: no wish); stops at a reboot, which would end the process.
    void RunFor(int64_t ms) {
        const int64_t end = clock_->NowMs() + ms;
        for (;;) {
            // Recording a reboot does not end the process as a real one would, so the count before
            // and after the pass shows whether this pass asked for one.
            size_t reboots = platform::host::RecordedRebootCommands().size();
            int timeout = Pass();
            if (platform::host::RecordedRebootCommands().size() != reboots) return;
            // The check follows the pass, so a deadline that falls exactly on the end is still
            // handled: holding the key for RunFor(2000) reaches the 2000 ms limit.
            int64_t left = end - clock_->NowMs();
            if (left <= 0) return;
            // Jumps straight to the next deadline but not beyond the end. With no wish from the
            // charger the rest of the time passes in one step.
            clock_->AdvanceMs(timeout > 0 ? std::min<int64_t>(timeout, left) : left);
        }
    }
    // An input event, handled as the loop would on its epoll wake-up.
    void Input(int type, int code, int value) {
        ASSERT_TRUE(evdev_->Send("event0", type, code, value));
        ASSERT_EQ(config_.events.size(), 1u);
        // The callback ignores its loop argument, so null will do. It handles what Send has just
        // queued, and the effect shows at the next Pass.
        config_.events[0].func(nullptr, EPOLLIN);
    }
    // The release gets its own pass, so its effect is visible on return even if RunFor stopped
    // early at a restart.
    void Press(int code, int64_t held_ms) {
        Input(EV_KEY, code, 1);
        RunFor(held_ms);
        Input(EV_KEY, code, 0);
        Pass();
    }
    // 3 cycles of at most six frames of at most 1500 ms end well within this.
    void RunUntilDone() { RunFor(40000); }

    bool Logged(const std::string& text) const {
        return capture_->Joined().find(text) != std::string::npos;
    }
    // Counts the lines that contain the text, not how often it occurs within a line.
    size_t Count(const std::string& text) const {
        size_t n = 0;
        for (const std::string& line : capture_->Texts()) n += line.find(text) != std::string::npos;
        return n;
    }
    // The time prefix of a log line, relative to the test's start: At(2000) is "[1002000] ".
    static std::string At(int64_t offset) { return "[" + std::to_string(kStart + offset) + "] "; }
    // The display operations recorded after a mark, where the mark is the journal's size noted
    // earlier.
    std::vector<std::string> JournalSince(size_t mark) const {
        return {kms_->journal.begin() + static_cast<long>(mark), kms_->journal.end()};
    }
    static bool Contains(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::unique_ptr<TemporaryDir> dir_;
    std::unique_ptr<VirtualClock> clock_;
    std::unique_ptr<KlogCapture> capture_;
    FakeConfiguration config_;
    healthd_config healthd_config_;
    std::unique_ptr<FakeKms> kms_;
    std::unique_ptr<FakeEvdev> evdev_;
    std::unique_ptr<Charger> charger_;
};

// Each case names its properties and a script, then the exact restarts, the boot property and the
// log lines that must or must not appear.
TEST_F(ChargerTest, KeysPowerAndScreen) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> properties;
        std::function<void(ChargerTest&)> script;
        std::vector<int> reboots;
        const char* boot_from_charger_mode;  // null: not set
        std::vector<std::string> logged;
        std::vector<std::string> not_logged;
    };
    // Plays the animation to its end and clears the log. The clock then stands at +40000, which is
    // the base of the times expected after a key press.
    const auto charging = [](int level) {
        return [level](ChargerTest& t) {
            t.Reading(level, BatteryStatus::CHARGING, true);
            t.RunUntilDone();
            t.capture_->Clear();
        };
    };
    const Case cases[] = {
            {"held 1999 ms: the screen wakes, nothing else",
             {},
             [&](ChargerTest& t) {
                 charging(50)(t);
                 // The last pass before the release comes 1 ms short of the deadline, so only the
                 // screen wakes.
                 t.Press(KEY_POWER, 1999);
                 t.RunFor(100);
             },
             {},
             nullptr,
             {"key[116] down\n", "key[116] up (was down for 1.999sec)\n", "animation starting\n"},
             {"rebooting", "ignore power-button", "booting"}},
            {"held 2000 ms at the boot minimum: restart",
             {},
             [&](ChargerTest& t) {
                 // Level 11 equals the boot minimum, and only a lower level is refused. The
                 // release after the restart must not add a second one, which the exact list of
                 // commands checks.
                 charging(11)(t);
                 t.Press(KEY_POWER, 2000);
             },
             {kRestart},
             nullptr,
             {"<4>charger: " + At(40000 + 2000) + "rebooting\n"},
             {"ignore power-button"}},
            {"held 2000 ms below the boot minimum: the ignore line",
             {},
             [&](ChargerTest& t) {
                 // One below the minimum: the same hold ends in the ignore line.
                 charging(10)(t);
                 t.Press(KEY_POWER, 2000);
             },
             {},
             nullptr,
             {"<7>charger: " + At(42000) +
              "ignore power-button press, battery level less than minimum\n"},
             {"rebooting"}},
            {"booting from charger mode at any level",
             {{"ro.enable_boot_charger_mode", "true"}},
             [&](ChargerTest& t) {
                 // Level 3 is far below the minimum, so this passes only if the property is looked
                 // at before the level. The log time is 42000 although the key is held 500 ms
                 // longer, because the loop wakes at the deadline.
                 charging(3)(t);
                 t.Press(KEY_POWER, 2500);
             },
             {},
             "1",
             {"<4>charger: " + At(42000) + "booting from charger mode\n"},
             {"rebooting", "ignore power-button"}},
            {"unplugged: power-off after 10000 ms",
             {},
             [](ChargerTest& t) {
                 t.Reading(50, BatteryStatus::DISCHARGING, false);
                 // Stops 1 ms before the power-off, so the next expectation catches a shutdown
                 // that comes early.
                 t.RunFor(9999);
                 EXPECT_TRUE(platform::host::RecordedRebootCommands().empty());
                 t.RunFor(1000);
             },
             {kPowerOff},
             nullptr,
             {"<4>charger: " + At(0) + "device unplugged: shutting down in 10000 (@ 1010000)\n",
              "<4>charger: " + At(10000) + "shutting down\n"},
             {}},
            {"unplugged: power-off after the property's time",
             {{"ro.product.charger.unplugged_shutdown_time", "3000"}},
             [](ChargerTest& t) {
                 t.Reading(50, BatteryStatus::DISCHARGING, false);
                 // Longer than the 3000 ms the property sets; RunFor stops at the recorded
                 // power-off.
                 t.RunFor(5000);
             },
             {kPowerOff},
             nullptr,
             {"device unplugged: shutting down in 3000 (@ 1003000)\n",
              At(3000) + "shutting down\n"},
             {}},
            {"a replug cancels the power-off",
             {},
             [](ChargerTest& t) {
                 t.Reading(50, BatteryStatus::DISCHARGING, false);
                 t.RunFor(5000);
                 t.Reading(50, BatteryStatus::CHARGING, true);
                 // Runs well past +10000, where the first deadline would have fallen, to show that
                 // it is really gone.
                 t.RunFor(20000);
             },
             {},
             nullptr,
             {"<4>charger: " + At(5000) + "device plugged in: shutdown cancelled\n"},
             {"shutting down\n"}},
            {"level 0 with an unknown status: 5000 ms, then the unknown screen",
             {},
             [](ChargerTest& t) {
                 // The wait includes its last millisecond, so +5000 still draws nothing and +5001
                 // does. The centred position is (320 - 30) / 2 = 145 and (240 - 20) / 2 = 110.
                 t.Reading(0, BatteryStatus::UNKNOWN, true);
                 t.RunFor(5000);
                 EXPECT_FALSE(t.Logged("drawing surface"));
                 t.RunFor(10);
             },
             {},
             nullptr,
             {"<7>charger: " + At(0) + "wait for battery capacity ready\n",
              "<7>charger: " + At(5001) + "animation starting\n",
              // The unknown-battery image, centred on 320 × 240.
              "<7>charger: drawing surface 30x20+145+110\n"},
             {"drawing frame"}},
            {"plugged: the first frame stays 750 ms × 2",
             {},
             [](ChargerTest& t) {
                 // Level 50 first fits frame 2 (0-59), and online its 750 ms are doubled.
                 t.Reading(50, BatteryStatus::CHARGING, true);
                 t.Pass();
             },
             {},
             nullptr,
             {"<7>charger: cur_frame=2 disp_time=1500\n",
              "next screen: 1001500 next key: -1 next pwr: -1\n"},
             {}},
            {"unplugged: each frame stays 1000 ms",
             {},
             [](ChargerTest& t) {
                 // Three cycles share 3000 ms, so at +1000 a second cycle has started. The
                 // power-off deadline stays at 1010000 and is not moved by the new frame.
                 t.Reading(50, BatteryStatus::DISCHARGING, false);
                 t.RunFor(1000);
             },
             {},
             nullptr,
             {"<7>charger: cur_frame=2 disp_time=1000\n",
              "next screen: 1001000 next key: -1 next pwr: 1010000\n",
              "<7>charger: " + At(1000) + "animation starting\n"},
             {}},
            {"codes of 768 and above are ignored",
             {},
             [](ChargerTest& t) {
                 t.Reading(50, BatteryStatus::CHARGING, true);
                 // The last code the table takes, so the bound is tested from both sides.
                 t.Input(EV_KEY, 767, 1);
                 t.Input(EV_KEY, 768, 1);
                 t.Input(EV_KEY, 1000, 1);
             },
             {},
             nullptr,
             {"key[767] down\n"},
             {"key[768]", "key[1000]"}},
            {"autoboot below the boot minimum: nothing",
             {{"ro.charger_mode_autoboot", "true"}},
             [](ChargerTest& t) { t.Reading(10, BatteryStatus::CHARGING, true); },
             {},
             nullptr,
             {},
             {"Automatically rebooting"}},
            {"autoboot at the boot minimum",
             {{"ro.charger_mode_autoboot", "true"}},
             [](ChargerTest& t) {
                 // The same charger sees both readings: 10 must not restart it, and 11 must do so
                 // exactly once.
                 t.Reading(10, BatteryStatus::CHARGING, true);
                 t.Reading(11, BatteryStatus::CHARGING, true);
             },
             {kRestart},
             nullptr,
             {"<4>charger: Battery SOC = 11%, Automatically rebooting\n"},
             {}},
            {"autoboot into charger mode's boot",
             {{"ro.charger_mode_autoboot", "true"}, {"ro.enable_boot_charger_mode", "1"}},
             [](ChargerTest& t) { t.Reading(80, BatteryStatus::CHARGING, true); },
             {},
             "1",
             {"<4>charger: booting from charger mode\n"},
             {"Automatically rebooting"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Repeats the fixture's cycle for each case, giving it a fresh root, clock, property set
        // and restart record. The configuration belongs to the fixture object and is reset by hand
        // below.
        TearDown();
        SetUp();
        config_ = FakeConfiguration();
        // Set after SetUp, which clears all properties, and before Start, so they already hold
        // during OnInit.
        for (const auto& [name, value] : c.properties) base::SetProperty(name, value);
        Start();
        if (IsSkipped()) return;
        // Drops the start-up lines, so the expectations below see only what the script caused.
        capture_->Clear();
        c.script(*this);
        // Compares the whole list, so an unwanted or repeated restart fails as well as a missing
        // one.
        EXPECT_EQ(platform::host::RecordedRebootCommands(), c.reboots);
        std::optional<std::string> boot = platform::host::FindProperty("sys.boot_from_charger_mode");
        EXPECT_EQ(boot.value_or("(unset)"), c.boot_from_charger_mode ? c.boot_from_charger_mode
                                                                     : "(unset)");
        for (const std::string& text : c.logged) EXPECT_TRUE(Logged(text)) << text;
        for (const std::string& text : c.not_logged) EXPECT_FALSE(Logged(text)) << text;
    }
}

// Two panels: eDP (inner, 320 × 240) and DSI (outer, 200 × 160, rows of 832
// bytes), each on its own CRTC.
FakeCard TwoPanels() {
    FakeCard card;
    card.crtcs = {11, 12};
    card.encoders = {{21, 11, 1}, {22, 12, 2}};
    card.connectors = {{31, DRM_MODE_CONNECTOR_eDP, true, {{320, 240, 60, 8}}, 21, {21}},
                       {32, DRM_MODE_CONNECTOR_DSI, true, {{200, 160, 60, 8}}, 22, {22}}};
    return card;
}

// The size of the box around the pixels that are not black in a framebuffer
// of 4-byte pixels, `width` a row.
std::pair<int, int> DrawnBox(const std::string& bytes, int width) {
    // The bounds start inverted, so the first drawn pixel sets all four. If max_x is still -1 at
    // the end nothing was drawn, and the size is 0 by 0.
    int min_x = INT32_MAX, min_y = INT32_MAX, max_x = -1, max_y = -1;
    for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
        if (bytes[i] == 0 && bytes[i + 1] == 0 && bytes[i + 2] == 0) continue;
        // The width must be the row length in memory, padding included. With 208 pixels a row,
        // byte 836 is pixel 209, which lies at x 1, y 1.
        int x = static_cast<int>(i / 4) % width, y = static_cast<int>(i / 4) / width;
        min_x = std::min(min_x, x), max_x = std::max(max_x, x);
        min_y = std::min(min_y, y), max_y = std::max(max_y, y);
    }
    if (max_x < 0) return {0, 0};
    return {max_x - min_x + 1, max_y - min_y + 1};
}

TEST_F(ChargerTest, ThreeCyclesThenTheScreenBlanksAndAKeyWakesIt) {
    Start();
    if (IsSkipped()) return;
    Reading(50, BatteryStatus::CHARGING, true);
    RunUntilDone();
    // Level 50 plays frames 2, 3 and 5 (0-59, 0-79, 0-100) three times.
    EXPECT_EQ(Count("animation starting"), 3u);
    EXPECT_EQ(Count("drawing frame #"), 9u);
    EXPECT_EQ(Count("animation done"), 1u);
    ASSERT_FALSE(kms_->journal.empty());
    // Framebuffer 0 on the CRTC is how blanking appears in the journal, so the last display
    // operation was to turn the screen off.
    EXPECT_EQ(kms_->journal.back(), "setcrtc 11 fb 0");
    EXPECT_EQ(charger_->OnPrepareToWait(), -1) << "nothing left to wait for";

    size_t mark = kms_->journal.size();
    capture_->Clear();
    // Too short to restart anything; it only has to light the screen again.
    Press(KEY_POWER, 300);
    std::vector<std::string> journal = JournalSince(mark);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front().rfind("setcrtc 11 fb ", 0), 0u);
    // The prefix check above would also accept framebuffer 0, that is another blanking, so that is
    // ruled out separately.
    EXPECT_NE(journal.front(), "setcrtc 11 fb 0");
    // The press and the release both call StartAnimation, yet the first frame lasts 1500 ms and
    // the animation is not set back, so only one start is logged.
    EXPECT_EQ(Count("animation starting"), 1u);
}

size_t ThreadCount() {
    size_t n = 0;
    // Linux lists one entry here for each thread of the process.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)entry;
        ++n;
    }
    return n;
}

TEST_F(ChargerTest, AFinishedAnimationWithAChargerOnlineStartsNoSuspendThread) {
    // A suspend thread would read the count and write it back, then "mem".
    std::filesystem::create_directories(platform::host::SysPath("/sys/power"));
    ASSERT_TRUE(base::WriteStringToFile("7\n", platform::host::SysPath("/sys/power/wakeup_count")));
    ASSERT_TRUE(base::WriteStringToFile("", platform::host::SysPath("/sys/power/state")));
    Start();
    if (IsSkipped()) return;
    // Taken after Start, so threads made during start-up do not count against the animation's end.
    const size_t threads = ThreadCount();
    Reading(80, BatteryStatus::CHARGING, true);
    RunUntilDone();
    ASSERT_TRUE(Logged("animation done\n"));
    // The charger is online, so the finished animation does call RequestEnableSuspend; the
    // configuration's refusal must stop it before autosuspend starts a thread or writes to the
    // state file.
    EXPECT_EQ(ThreadCount(), threads);
    std::string state;
    ASSERT_TRUE(base::ReadFileToString(platform::host::SysPath("/sys/power/state"), &state));
    EXPECT_EQ(state, "");
}

TEST_F(ChargerTest, TheLidMovesTheScreenToTheOuterDisplayUnrotatedAndBack) {
    Start({TwoPanels()});
    if (IsSkipped()) return;
    Reading(50, BatteryStatus::CHARGING, true);
    // Draws the first frame before the mark is taken, so the journal below holds only what the lid
    // causes.
    Pass();

    size_t mark = kms_->journal.size();
    Input(EV_SW, SW_LID, 1);
    // At the next frame (the first stays 1500 ms).
    RunFor(1500);
    std::vector<std::string> journal = JournalSince(mark);
    ASSERT_GE(journal.size(), 3u);
    // The switch blanks both displays, inner first, before it lights the outer one with a real
    // framebuffer.
    EXPECT_EQ(journal[0], "setcrtc 11 fb 0");
    EXPECT_EQ(journal[1], "setcrtc 12 fb 0");
    EXPECT_EQ(journal[2].rfind("setcrtc 12 fb ", 0), 0u);
    // The restarted cycle's first frame stays 1500 ms; the next one (a 40 × 30
    // frame) is drawn on the outer display as it stands.
    RunFor(1500);
    ASSERT_FALSE(kms_->flips.empty());
    EXPECT_EQ(kms_->flips.back().crtc, 12u);
    // The outer panel's rows are 832 bytes, which is 208 pixels, although only 200 are visible.
    EXPECT_EQ(DrawnBox(kms_->FramebufferBytes(kms_->flips.back().fb), 832 / 4),
              std::make_pair(40, 30));
    EXPECT_TRUE(Logged("animation starting")) << "the lid restarts the animation";

    // Opened: the inner display, turned to the right.
    mark = kms_->journal.size();
    Input(EV_SW, SW_LID, 0);
    RunFor(1500);
    journal = JournalSince(mark);
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[2].rfind("setcrtc 11 fb ", 0), 0u);
    RunFor(1500);
    EXPECT_EQ(kms_->flips.back().crtc, 11u);
    // The 40 by 30 frame comes out 30 by 40 because the inner display is drawn turned.
    EXPECT_EQ(DrawnBox(kms_->FramebufferBytes(kms_->flips.back().fb), 320),
              std::make_pair(30, 40));
}

TEST_F(ChargerTest, TheEarliestDeadlineAndOverdueOnes) {
    Start();
    if (IsSkipped()) return;
    // The three deadlines still hold the -1 that OnInit gave them.
    EXPECT_EQ(charger_->OnPrepareToWait(), -1) << "no deadline before a reading";

    Reading(50, BatteryStatus::DISCHARGING, false);
    // The first frame is due at once (1 ms: the loop takes 0 as no wish).
    EXPECT_EQ(charger_->OnPrepareToWait(), 1);
    clock_->AdvanceMs(7);
    // Being overdue by more does not change the answer; it stays at the shortest wait.
    EXPECT_EQ(charger_->OnPrepareToWait(), 1);
    // Screen at +1000, power-off at +10000.
    EXPECT_EQ(Pass(), 1000);
    clock_->AdvanceMs(400);
    // The clock is now at +407, so the key check falls at +2407 while the second frame is due at
    // +1007, 600 ms away.
    Input(EV_KEY, KEY_POWER, 1);
    // Key check at +2000 from now; the screen is earlier.
    EXPECT_EQ(Pass(), 600);
    RunFor(600);
    // The second frame of the unplugged cycle is at +1000 again; the key is earlier.
    EXPECT_EQ(charger_->OnPrepareToWait(), 1000);
    // The hold reaches 2000 ms at +2407 and records a restart, where RunFor stops. The recorder
    // lets the test go on, so after the release the loop still reaches the power-off at +10007.
    RunFor(3000);
    Input(EV_KEY, KEY_POWER, 0);
    RunUntilDone();
    EXPECT_TRUE(Logged("<4>charger: " + At(7 + 10000) + "shutting down\n")) << capture_->Joined();
}

// The drawer can be absent because graphics failed or because the configuration keeps the screen
// off. Either way the charger must go idle and the power key must still work.
TEST_F(ChargerTest, WithoutADrawerTheLatestReadingDecides) {
    struct Case {
        const char* what;
        std::optional<bool> keep_screen_on;
        std::vector<FakeCard> cards;
        const char* logged;
    };
    const Case cases[] = {
            {"no graphics", std::nullopt, {}, "<3>charger: gr_init failed\n"},
            {"screen kept off", false, {minui::testing::SingleDisplayCard(320, 240)},
             "leave screen off\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        config_ = FakeConfiguration();
        // Has to be set before Start, since InitDrawer asks for it only once, during OnInit.
        config_.keep_screen_on = c.keep_screen_on;
        Start(c.cards);
        if (IsSkipped()) return;
        EXPECT_TRUE(Logged(c.logged));
        Reading(11, BatteryStatus::CHARGING, true);
        // The first reading makes a frame due, and UpdateScreenState has to cancel it, or the loop
        // would keep waking for a frame that cannot be drawn.
        EXPECT_EQ(Pass(), -1) << "no frame is ever due";
        Press(KEY_POWER, 2000);
        // Level 11 just meets the minimum. No cycle has latched a level here, so the restart shows
        // that DecisionLevel used the reading itself.
        EXPECT_EQ(platform::host::RecordedRebootCommands(), std::vector<int>{kRestart});
        EXPECT_FALSE(Logged("drawing"));
    }
}

}  // namespace
}  // namespace android
