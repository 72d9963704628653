/*
 * Exercises the display hand-over, the time sync, the reading of panel files and the start and end
 * of rendering, with a temporary file as the mux and a simulated MCU as the peer. The rig joins
 * one DisplayControl to that file, two simulated channels and a fixed clock, so tests can compare
 * exact message bytes, file contents and log texts. Taking the display writes 0 to the mux after a
 * delay, and giving it back writes 1. Starting to render sends the time on the render channel
 * first, then a reset and a take-control message on the display channel; a failure at either stage
 * sets the mux to 1.
 */
#include <cutils/trace.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "display/DisplayControl.h"
#include "display/PanelFiles.h"
#include "platform/log/capture.h"
#include "platform/trace/recorder.h"
#include "tests/SimChannels.h"
#include "tests/TempDir.h"

namespace vendor::vantor_quorvel::displayoffload::implementation::testing {
namespace {

using platform::log::LogCapture;
using platform::trace::EventKind;
using ::testing::Contains;

// Fixed calendar: 01:02:03.456 local time, UTC+2, 5 s after boot.
class FixedClock : public ServiceClock {
  public:
    time_t CalendarTime() override { return 1000; }
    // The nanosecond part supplies the milliseconds of the time since midnight: 456789000 ns gives
    // 456 ms, with the rest cut off.
    timespec RealtimeClock() override { return {1000, 456789000}; }
    bool LocalTime(time_t, tm* out) override {
        // Stands for a failed time conversion. The output is left untouched, so the caller has to
        // go by the return value.
        if (!haveLocalTime) return false;
        *out = tm{};
        out->tm_hour = 1;
        out->tm_min = 2;
        out->tm_sec = 3;
        out->tm_gmtoff = 7200;
        return true;
    }
    // Together with the 5000 ms of elapsed time below, this puts the boot at 1699999995123.
    int64_t SystemTimeMs() override { return 1700000000123; }
    int64_t ElapsedRealtimeMs() override { return 5000; }
    // Records the delay instead of waiting, and reads the mux file at that moment. This is how a
    // test can tell whether the write came before or after the sleep.
    void SleepUs(uint32_t us) override {
        sleeps.push_back(us);
        if (dir) muxAtSleep = dir->Read("mux");
    }

    bool haveLocalTime = true;
    std::vector<uint32_t> sleeps;
    std::string muxAtSleep;
    // Borrowed from the rig and not owned; a clock used without a rig leaves it null, and the mux
    // is then not read.
    const TempDir* dir = nullptr;
};

struct Rig {
    TempDir dir;
    SimChannels sim;
    DisplayMux mux;
    FixedClock clock;
    // Built from the members declared above it, so it has to stay below them: members are
    // constructed in declaration order and destroyed in reverse.
    DisplayControl control{mux, sim.display, sim.render, clock};

    Rig() {
        dir.Write("mux", "");
        clock.dir = &dir;
        mux.Open({dir.Path("mux")});
    }
    // The TakeControl message the MCU received last.
    Bytes TakeControl() {
        // The MCU side receives on its own time, so the code waits for two messages, the reset and
        // the take-control, before it takes the last one. If nothing arrived, an empty result
        // makes the comparison fail instead of calling back() on an empty list.
        sim.mcu.WaitForRequests(Device::kDisplay, 2, std::chrono::seconds(2));
        auto requests = sim.mcu.Requests(Device::kDisplay);
        return requests.empty() ? Bytes{} : requests.back();
    }
};

// Writes the lowest byte first, as the time message expects: Le(3723456, 4) gives C0 D0 38 00.
Bytes Le(uint64_t v, int size) {
    Bytes b;
    for (int i = 0; i < size; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return b;
}

TEST(DisplayControl, MuxSequenceWithDelayAndTraceCounter) {
    Rig rig;
    platform::trace::ScopedRecording trace(ATRACE_TAG_GRAPHICS);
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_EQ(rig.control.BeginDisplayControl(), ServiceStatus::SUCCESS);
    EXPECT_EQ(rig.clock.sleeps, std::vector<uint32_t>{66600});
    EXPECT_EQ(rig.clock.muxAtSleep, "");  // the delay comes before the write
    rig.control.EndDisplayControl();
    // The second value lands after the first in the file, so its text records the order of the two
    // switches.
    EXPECT_EQ(rig.dir.Read("mux"), "0\n1\n");
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"begin display\n", "Set display mux select to 0",
                                        ":end display\n", "Set display mux select to 1"}));
    const std::vector<platform::trace::Event> expected = {{EventKind::kCounter, "Display Mux", 0},
                                                          {EventKind::kCounter, "Display Mux", 1}};
    EXPECT_EQ(platform::trace::Events(), expected);
}

TEST(DisplayControl, RealDelayBeforeHandingOverIsAtLeast66ms) {
    TempDir dir;
    dir.Write("mux", "");
    DisplayMux mux;
    ASSERT_TRUE(mux.Open({dir.Path("missing"), dir.Path("mux")}));
    // A channel that was never opened is enough here, since handing over the display works through
    // the mux alone.
    SolvaneChannel none;
    DisplayControl control(mux, none, none, ServiceClock::System());
    LogCapture log(LogCapture::Echo::kSilent);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(control.BeginDisplayControl(), ServiceStatus::SUCCESS);
    // Only a lower bound is checked, because a sleep may last longer than asked. The steady clock
    // keeps a change of the system time from affecting the result.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(66600));
    EXPECT_EQ(dir.Read("mux"), "0\n");
}

TEST(DisplayControl, MuxOnDescriptorZeroIsUsed) {
    // A service started with stdin closed gets descriptor 0 for the mux file.
    TempDir dir;
    dir.Write("mux", "");
    const int savedStdin = dup(0);
    ASSERT_GE(savedStdin, 0);
    // POSIX open returns the lowest free descriptor, so the mux file gets 0. That is a valid
    // descriptor, and a test for "greater than 0" in the mux code would treat it as not open.
    close(0);
    // The results are kept in variables and checked after stdin is back, so that a failing check
    // cannot leave the test process without descriptor 0.
    bool opened = false;
    bool written = false;
    {
        DisplayMux mux;
        opened = mux.Open({dir.Path("mux")});
        written = mux.ResetToOne();
    }  // closes descriptor 0 again
    dup2(savedStdin, 0);
    close(savedStdin);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(written);
    EXPECT_EQ(dir.Read("mux"), "1\n");
}

TEST(DisplayControl, MuxWriteFailures) {
    DisplayMux mux;
    SolvaneChannel none;
    FixedClock clock;
    DisplayControl control(mux, none, none, clock);
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_FALSE(mux.Open({"/nonexistent/a", "/nonexistent/b"}));
    // With no file open, taking the display reports FAILED; giving it back has no result to
    // return, so its failure shows in the log alone.
    EXPECT_EQ(control.BeginDisplayControl(), ServiceStatus::FAILED);
    control.EndDisplayControl();
    EXPECT_THAT(log.Texts(), Contains("Failed to write to display mux file to 0"));
    EXPECT_THAT(log.Texts(), Contains("Unable to reset display mux select to 1"));
}

TEST(DisplayControl, SyncTimeSendsLocalMidnightOffsetAndBootTime) {
    Rig rig;
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_TRUE(rig.control.SyncTime());
    rig.sim.mcu.WaitForRequests(Device::kRender, 2, std::chrono::seconds(2));
    const int64_t boot = 1700000000123 - 5000;
    // The first message is {1, 1}, the boot time in eight bytes and the milliseconds since
    // midnight in four: (3600 + 120 + 3) * 1000 + 456 = 3723456. The second carries the UTC
    // offset: 7200 is 0x1C20, sent as 20 1C 00 00.
    EXPECT_EQ(rig.sim.mcu.Requests(Device::kRender),
              (std::vector<Bytes>{[&] {
                                      Bytes b = {1, 1};
                                      for (uint8_t x : Le(static_cast<uint64_t>(boot), 8))
                                          b.push_back(x);
                                      for (uint8_t x : Le(3723456, 4)) b.push_back(x);
                                      return b;
                                  }(),
                                  Bytes{1, 8, 0x20, 0x1C, 0, 0}}));
    EXPECT_THAT(
        log.Texts(),
        Contains("Syncing time: ms_since_midnight=3723456, unix_time_at_boot_ms=1699999995123"));

    // Without a local time the sync still goes out and succeeds, with 0 for the time since
    // midnight.
    rig.clock.haveLocalTime = false;
    EXPECT_TRUE(rig.control.SyncTime());
    EXPECT_THAT(log.Texts(), Contains("timeinfo is NULL, sending ms_since_midnight=0"));
}

TEST(PanelFiles, PowerStateText) {
    struct Case {
        std::string text;
        DisplayMode mode;
        uint8_t rate;
    };
    // The number after the first '@' is the rate. Without one, On and Hbm get 60, Idle gets 30,
    // and Off and Unknown get 0. ON wins over HBM when both occur, an unknown mode keeps its rate,
    // and 300 becomes 300 - 256 = 44. In the last row "LP" fills bytes 15 and 16, just inside the
    // limit.
    const Case cases[] = {
        {"LP@30", DisplayMode::Idle, 30},
        {"ON@90", DisplayMode::On, 90},
        {"HBM", DisplayMode::Hbm, 60},
        {"OFF", DisplayMode::Off, 0},
        {"", DisplayMode::Unknown, 0},
        {"ON\n", DisplayMode::On, 60},
        {"LP\n", DisplayMode::Idle, 30},
        {"HBM ON", DisplayMode::On, 60},
        {"xyz@45", DisplayMode::Unknown, 45},
        {"LP@30@60", DisplayMode::Idle, 30},
        {"ON@300", DisplayMode::On, 44},  // low 8 bits
        {std::string("abcdefghijklmnLP", 16), DisplayMode::Idle, 30},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PanelState state = ReadPanelState(dir.Write("state", c.text));
        EXPECT_EQ(state.mode, c.mode);
        EXPECT_EQ(state.refreshRate, c.rate);
    }
    // Only the first 16 bytes count.
    PanelState cut = ReadPanelState(dir.Write("state", "abcdefghijklmnopON"));
    EXPECT_EQ(cut.mode, DisplayMode::Unknown);
    LogCapture log(LogCapture::Echo::kSilent);
    PanelState missing = ReadPanelState(dir.Path("absent"));
    EXPECT_EQ(missing.mode, DisplayMode::Unknown);
    EXPECT_EQ(missing.refreshRate, 0);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Failed to open display status file: 2"});
}

TEST(DisplayControl, BrightnessIsReadOnlyAfterAFetch) {
    struct Case {
        const char* backlight;  // nullptr: no file
        bool fetched;
        uint8_t sent;
        const char* log;
    };
    // A value counts if it fits one byte; 256 is logged and sent as 0, while -1 becomes 0 without
    // a message expected here. In the row without a fetch the file holds 200, yet 0 is sent.
    const Case cases[] = {
        {"255\n", true, 255, nullptr},
        {"256\n", true, 0, "Invalid brightness value read from backlight file: 256"},
        {"200\n", false, 0, nullptr},
        {"-1", true, 0, nullptr},
        {"7", true, 7, nullptr},
        {nullptr, true, 0, "Failed to open display backlight file: 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.backlight ? c.backlight : "(none)");
        Rig rig;
        if (c.backlight) rig.dir.Write("backlight", c.backlight);
        const std::string panel = rig.dir.Write("panel", "LP@30");
        // A local copy is needed because BeginRendering clears the flag through its argument. One
        // fetch therefore covers one start of rendering.
        bool fetched = c.fetched;
        LogCapture log(LogCapture::Echo::kSilent);
        EXPECT_EQ(rig.control.BeginRendering(fetched, rig.dir.Path("backlight"), panel),
                  ServiceStatus::SUCCESS);
        EXPECT_FALSE(fetched);
        // After the two leading bytes come the mode (1 for Idle), the rate 30 and the brightness.
        EXPECT_EQ(rig.TakeControl(), (Bytes{1, 1, 1, 30, c.sent}));
        if (c.log) {
            EXPECT_THAT(log.Texts(), Contains(c.log));
        }
    }
}

TEST(DisplayControl, BeginRenderingWithoutPanelStateStillTakesControl) {
    Rig rig;
    bool fetched = false;
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_EQ(rig.control.BeginRendering(fetched, "", rig.dir.Path("absent")),
              ServiceStatus::SUCCESS);
    // An absent panel file gives mode 4 (Unknown) at rate 0, and that is sent rather than treated
    // as an error.
    EXPECT_EQ(rig.TakeControl(), (Bytes{1, 1, 4, 0, 0}));
    EXPECT_EQ(rig.sim.mcu.Requests(Device::kDisplay).front(), (Bytes{1, 2}));
    EXPECT_THAT(log.Texts(), Contains("MCU TakeControl: mode=Unknown@0Hz nbm_brightness=0"));
    // A successful start leaves the mux alone; switching it belongs to BeginDisplayControl.
    EXPECT_EQ(rig.dir.Read("mux"), "");
}

TEST(DisplayControl, FailedBeginRenderingResetsTheMux) {
    {  // the time sync cannot be written
        Rig rig;
        rig.sim.render.Close();
        bool fetched = false;
        LogCapture log(LogCapture::Echo::kSilent);
        EXPECT_EQ(rig.control.BeginRendering(fetched, "", ""), ServiceStatus::FAILED);
        EXPECT_EQ(rig.dir.Read("mux"), "1\n");
        EXPECT_THAT(log.Texts(), Contains("Failed to send RenderSyncTime command\n"));
        EXPECT_THAT(log.Texts(), Contains("Resetting display mux select to 1 due to MCU error"));
        // The time sync runs first, so when it fails nothing has been sent to the display device.
        EXPECT_TRUE(rig.sim.mcu.Requests(Device::kDisplay).empty());
    }
    {  // the display takes the reset but not the take-control message
        Rig rig;
        // The reset {1, 2} is two bytes long and passes whole, while the five-byte take-control
        // message is cut short. Where the simulator cannot do this the rest is skipped, after the
        // first block has already run.
        if (!rig.sim.mcu.SetShortWrite(Device::kDisplay, 2)) GTEST_SKIP();
        ASSERT_TRUE(rig.sim.display.Open("/dev/solvane_display", O_RDWR));
        bool fetched = false;
        LogCapture log(LogCapture::Echo::kSilent);
        EXPECT_EQ(rig.control.BeginRendering(fetched, "", ""), ServiceStatus::FAILED);
        EXPECT_THAT(log.Texts(), Contains("failed to send DisplayTakeControl command\n"));
        EXPECT_EQ(log.Texts().back(), "Set display mux select to 1");
        EXPECT_EQ(rig.dir.Read("mux"), "1\n");
    }
}

TEST(DisplayControl, EndRenderingLogsStatsGivesControlAndWaitsForTheAck) {
    Rig rig;
    // Byte 0 is the version, followed by three 32-bit little-endian counts (10 frames, min 5, max
    // 20) and, from offset 13, the mean as a float.
    std::array<uint8_t, 17> stats{0, 10, 0, 0, 0, 5, 0, 0, 0, 20, 0, 0, 0};
    const float mean = 12.5f;
    memcpy(stats.data() + 13, &mean, 4);
    rig.sim.Core([&](McuCore& c) { c.SetRenderStats(stats); });
    LogCapture log(LogCapture::Echo::kSilent);
    rig.control.EndRendering();
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{":end rendering\n",
                                        "MCU render stats (version 0): 10 frames rendered, frame "
                                        "time min=5 ms, max=20 ms, mean=12.500 ms"}));
    EXPECT_EQ(rig.sim.mcu.Requests(Device::kDisplay), std::vector<Bytes>{Bytes({1, 0})});
    // -1 means there was nothing left to read. An ack left behind would be taken for the answer to
    // a later request.
    EXPECT_EQ(rig.sim.render.EmptyReadBuffer(), -1);  // the ack was consumed

    // Now there are no frames, and the display device stays silent. EndRendering must still
    // return, with the lost ack as a log entry.
    rig.sim.Core([&](McuCore& c) {
        c.SetRenderStats({});
        c.SetFault(Device::kDisplay, 0, {FaultKind::kSilence});
    });
    log.Clear();
    rig.control.EndRendering();
    EXPECT_THAT(log.Texts(), Contains("MCU render stats (version 0): No frames rendered"));
    EXPECT_THAT(log.Texts(), Contains("WaitEndRenderingAck: failed to read MCUPacketStatus"));
}

}  // namespace
}  // namespace vendor::vantor_quorvel::displayoffload::implementation::testing
