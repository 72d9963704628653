#include "suspend/autosuspend.h"

#include <android-base/file.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "autosuspend_ops.h"
#include "platform/host/power_state.h"
#include "platform/host/sys_path.h"
#include "platform/host/virtual_clock.h"
#include "platform/log/capture.h"
#include "suspend/autosuspend_testing.h"

namespace {

using android::base::ReadFileToString;
using android::base::WriteStringToFile;
using platform::log::LogCapture;

std::atomic<int> g_first_calls{0};
std::atomic<int> g_second_calls{0};
std::atomic<bool> g_last_result{false};
void FirstCallback(bool success) {
    g_last_result = success;
    ++g_first_calls;
}
void SecondCallback(bool) { ++g_second_calls; }

// A /sys/power under a sysroot; the wakeup-count writes go to a recorder that
// accepts or refuses them as the kernel would.
class AutosuspendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::host::SetSysRootForTesting(root_.path);
        ASSERT_EQ(mkdir((Root() + "/sys").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((Root() + "/sys/power").c_str(), 0755), 0);
        ASSERT_TRUE(WriteStringToFile("", StatePath()));
        ASSERT_TRUE(WriteStringToFile("42\n", CountPath()));
        autosuspend_set_wakeup_count_writer_for_testing([this](const std::string& count) {
            std::lock_guard<std::mutex> lock(mutex_);
            std::string state;
            ReadFileToString(StatePath(), &state);
            writes_.push_back(count + " after " + std::to_string(state.size() / 3) + " mem");
            return accept_;
        });
        g_first_calls = 0;
        g_second_calls = 0;
    }
    void TearDown() override {
        clock_.Release();
        autosuspend_reset_for_testing();
        autosuspend_set_wakeup_count_writer_for_testing({});
        platform::host::SetSysRootForTesting("");
    }

    std::string Root() const { return root_.path; }
    std::string StatePath() const { return Root() + "/sys/power/state"; }
    std::string CountPath() const { return Root() + "/sys/power/wakeup_count"; }
    int MemWrites() const {
        std::string state;
        ReadFileToString(StatePath(), &state);
        EXPECT_EQ(state.size() % 3, 0u);
        return static_cast<int>(state.size() / 3);
    }
    std::vector<std::string> Writes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return writes_;
    }
    void Accept(bool accept) {
        std::lock_guard<std::mutex> lock(mutex_);
        accept_ = accept;
    }
    // Lets the thread finish the sleep it is in and run one pass, up to its next sleep.
    void RunPass() {
        ASSERT_TRUE(clock_.WaitForSleep(1));  // the thread sleeps its latest sleep
        const size_t sleeps = clock_.Sleeps().size();
        clock_.AdvanceUs(clock_.Sleeps().back());
        ASSERT_TRUE(clock_.WaitForSleep(sleeps + 1));
    }
    // Waits (real time, bounded) until the thread has logged `text` `count` times.
    bool WaitForLog(const std::string& text, size_t count = 1) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            auto texts = log_.Texts("libsuspend");
            if (static_cast<size_t>(std::count(texts.begin(), texts.end(), text)) >= count) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    size_t Logged(const std::string& text) const {
        auto texts = log_.Texts("libsuspend");
        return static_cast<size_t>(std::count(texts.begin(), texts.end(), text));
    }

    TemporaryDir root_;
    platform::host::VirtualClock clock_;
    LogCapture log_{LogCapture::Echo::kSilent};
    std::mutex mutex_;
    std::vector<std::string> writes_;  // guarded by mutex_
    bool accept_ = true;               // guarded by mutex_
};

TEST_F(AutosuspendTest, EnablingTwiceInitialisesAndOpensTheGateOnce) {
    EXPECT_EQ(autosuspend_disable(), 0);  // not enabled: nothing happens
    EXPECT_EQ(Logged("autosuspend_wakeup_count_disable"), 0u);
    ASSERT_EQ(autosuspend_enable(), 0);
    ASSERT_EQ(autosuspend_enable(), 0);
    EXPECT_EQ(Logged("autosuspend_wakeup_count_enable"), 1u);
    EXPECT_EQ(Logged("autosuspend_init success"), 1u);
    EXPECT_EQ(Logged("init_state_fd success"), 1u);

    RunPass();
    ASSERT_EQ(autosuspend_disable(), 0);
    // One token only: once disabled the thread holds at the gate.
    clock_.AdvanceMs(100);
    ASSERT_TRUE(WaitForLog("wait", 2));
    clock_.AdvanceMs(10 * 60 * 1000);
    EXPECT_EQ(Writes().size(), 1u);
    EXPECT_EQ(MemWrites(), 1);
}

TEST_F(AutosuspendTest, APassWritesTheCountBackThenMem) {
    autosuspend_set_wakeup_callback(FirstCallback);
    ASSERT_EQ(autosuspend_enable(), 0);
    RunPass();
    EXPECT_EQ(Writes(), std::vector<std::string>{"42 after 0 mem"});
    EXPECT_EQ(MemWrites(), 1);
    EXPECT_EQ(g_first_calls, 1);
    EXPECT_TRUE(g_last_result);
    EXPECT_EQ(Logged("write 42 to wakeup_count"), 1u);
    EXPECT_EQ(Logged("write mem to /sys/power/state"), 1u);
    EXPECT_EQ(Logged("release sem"), 1u);

    ASSERT_TRUE(WriteStringToFile("43", CountPath()));
    RunPass();
    EXPECT_EQ(Writes(), (std::vector<std::string>{"42 after 0 mem", "43 after 1 mem"}));
    EXPECT_EQ(clock_.Sleeps(), (std::vector<int64_t>{100000, 100000, 100000}));
}

TEST_F(AutosuspendTest, RefusedWriteBacksBackOffToAMinuteAndReturnAfterASuccess) {
    Accept(false);
    autosuspend_set_wakeup_callback(FirstCallback);
    ASSERT_EQ(autosuspend_enable(), 0);
    for (int i = 0; i < 12; ++i) RunPass();
    EXPECT_EQ(clock_.Sleeps(),
              (std::vector<int64_t>{100000, 200000, 400000, 800000, 1600000, 3200000, 6400000,
                                    12800000, 25600000, 51200000, 60000000, 60000000, 60000000}));
    EXPECT_EQ(MemWrites(), 0);
    EXPECT_EQ(g_first_calls, 0);  // no suspend attempt, no callback
    Accept(true);
    RunPass();
    RunPass();
    EXPECT_EQ(MemWrites(), 2);
    auto sleeps = clock_.Sleeps();
    EXPECT_EQ(std::vector<int64_t>(sleeps.end() - 2, sleeps.end()),
              (std::vector<int64_t>{100000, 100000}));
}

TEST_F(AutosuspendTest, DisabledTheThreadWritesNothingForMinutes) {
    ASSERT_EQ(autosuspend_enable(), 0);
    RunPass();
    ASSERT_EQ(autosuspend_disable(), 0);
    EXPECT_EQ(Logged("autosuspend_wakeup_count_disable done"), 1u);
    clock_.AdvanceMs(100);
    ASSERT_TRUE(WaitForLog("wait", 2));
    for (int minute = 0; minute < 5; ++minute) clock_.AdvanceMs(60 * 1000);
    EXPECT_EQ(Writes().size(), 1u);
    EXPECT_EQ(MemWrites(), 1);

    ASSERT_EQ(autosuspend_enable(), 0);  // the held pass goes on
    ASSERT_TRUE(clock_.WaitForSleep(3));
    EXPECT_EQ(Writes().size(), 2u);
    EXPECT_EQ(MemWrites(), 2);
}

TEST_F(AutosuspendTest, AnEmptyCountIsAFailedPassThatSkipsTheGate) {
    ASSERT_TRUE(WriteStringToFile(" \n", CountPath()));
    ASSERT_EQ(autosuspend_enable(), 0);
    RunPass();
    RunPass();
    EXPECT_EQ(Logged("empty wakeup count"), 2u);
    EXPECT_EQ(Logged("wait"), 0u);
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(clock_.Sleeps(), (std::vector<int64_t>{100000, 200000, 400000}));
    // The token was never taken: one pass goes through once a count is there.
    ASSERT_TRUE(WriteStringToFile("7", CountPath()));
    RunPass();
    EXPECT_EQ(Writes(), std::vector<std::string>{"7 after 0 mem"});
}

TEST_F(AutosuspendTest, TheFirstWakeupCallbackStays) {
    autosuspend_set_wakeup_callback(FirstCallback);
    autosuspend_set_wakeup_callback(SecondCallback);
    EXPECT_EQ(Logged("duplicate wakeup callback applied, keeping original"), 1u);
    ASSERT_EQ(autosuspend_enable(), 0);
    RunPass();
    EXPECT_EQ(g_first_calls, 1);
    EXPECT_EQ(g_second_calls, 0);
}

void NoOp(int) {}

TEST_F(AutosuspendTest, ASignalInTheGateWaitIsWaitedAgainAndPostsNothing) {
    struct sigaction action {};
    action.sa_handler = NoOp;
    struct sigaction old {};
    ASSERT_EQ(sigaction(SIGUSR1, &action, &old), 0);

    ASSERT_EQ(autosuspend_enable(), 0);
    RunPass();
    ASSERT_EQ(autosuspend_disable(), 0);
    clock_.AdvanceMs(100);
    ASSERT_TRUE(WaitForLog("wait", 2));
    pthread_t thread;
    ASSERT_TRUE(autosuspend_thread_for_testing(&thread));
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(pthread_kill(thread, SIGUSR1), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    clock_.AdvanceMs(10 * 60 * 1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Logged("error waiting on semaphore"), 0u);
    EXPECT_EQ(Writes().size(), 1u);
    EXPECT_EQ(MemWrites(), 1);
    EXPECT_EQ(clock_.Sleeps().size(), 2u);

    ASSERT_EQ(autosuspend_enable(), 0);
    ASSERT_TRUE(clock_.WaitForSleep(3));
    EXPECT_EQ(Writes().size(), 2u);
    sigaction(SIGUSR1, &old, nullptr);
}

TEST_F(AutosuspendTest, AMissingWakeupCountFailsTheStart) {
    ASSERT_EQ(unlink(CountPath().c_str()), 0);
    EXPECT_EQ(autosuspend_enable(), -1);
    EXPECT_TRUE(log_.ContainsText("error opening /sys/power/wakeup_count"));
    EXPECT_EQ(Logged("autosuspend_init failed"), 1u);
    pthread_t thread;
    EXPECT_FALSE(autosuspend_thread_for_testing(&thread));
    EXPECT_EQ(autosuspend_disable(), 0);
}

TEST(AutosuspendHostTest, WithoutASysrootMemIsRefusedAndRecorded) {
    unsetenv("WV_SYSROOT");
    platform::host::SetSysRootForTesting("");
    platform::host::ClearRecordedRefusedPowerStates();
    EXPECT_EQ(autosuspend_wakeup_count_init()->force_suspend(0), -1);
    EXPECT_EQ(platform::host::RecordedRefusedPowerStates(), std::vector<std::string>{"mem"});
    autosuspend_reset_for_testing();
    platform::host::ClearRecordedRefusedPowerStates();
}

}  // namespace
