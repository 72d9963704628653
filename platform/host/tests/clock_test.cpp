/*
 * Checks the clock shorthands against the real clock and against a VirtualClock installed by its
 * constructor. The sleep tests put a second thread to sleep on the virtual clock and let the test
 * thread decide when it wakes.
 */
#include "platform/host/clock.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/host/virtual_clock.h"

namespace {

using platform::host::CurrentClock;
using platform::host::RealClock;
using platform::host::VirtualClock;

TEST(ClockTest, RealClockByDefaultMonotonicAndSleeping) {
    EXPECT_EQ(&CurrentClock(), &RealClock());
    const int64_t before = platform::host::NowMs();
    platform::host::SleepMs(2);
    EXPECT_GE(platform::host::NowMs() - before, 2);
    // The two readings may fall on either side of a second's change, hence the tolerance of 1.
    EXPECT_NEAR(static_cast<double>(platform::host::WallTime()), static_cast<double>(time(nullptr)),
                1.0);
}

TEST(ClockTest, VirtualClockIsInstalledWhileItLivesAndMovesOnlyWhenAdvanced) {
    {
        VirtualClock clock(5000, 86400);
        EXPECT_EQ(&CurrentClock(), &clock);
        EXPECT_EQ(platform::host::NowMs(), 5000);
        EXPECT_EQ(platform::host::WallTime(), 86400);
        clock.AdvanceMs(1500);
        EXPECT_EQ(platform::host::NowMs(), 6500);
        // 1.5 seconds on from 86400 is 86401.5, cut to whole seconds.
        EXPECT_EQ(platform::host::WallTime(), 86401);
        clock.SetWallTime(1000);
        EXPECT_EQ(platform::host::NowMs(), 6500);
        EXPECT_EQ(platform::host::WallTime(), 1000);
        platform::host::SleepUs(0);  // returns at once
    }
    EXPECT_EQ(&CurrentClock(), &RealClock());
}

TEST(ClockTest, VirtualSleepEndsWhenTheClockPassesItsEnd) {
    VirtualClock clock;
    std::thread sleeper([] { platform::host::SleepMs(100); });
    // Without this wait the clock could advance before the thread starts its sleep, whose end
    // would then lie later and leave the join hanging.
    ASSERT_TRUE(clock.WaitForSleep(1));
    clock.AdvanceMs(99);
    EXPECT_EQ(clock.Sleepers(), 1);
    clock.AdvanceMs(1);
    sleeper.join();
    EXPECT_EQ(clock.Sleepers(), 0);
    // Sleeps are recorded in microseconds: 100 ms is 100000.
    EXPECT_EQ(clock.Sleeps(), std::vector<int64_t>{100000});
}

TEST(ClockTest, ReleaseEndsEverySleep) {
    VirtualClock clock;
    std::thread sleeper([] { platform::host::SleepMs(60000); });
    ASSERT_TRUE(clock.WaitForSleep(1));
    clock.Release();
    sleeper.join();
    platform::host::SleepMs(60000);  // returns at once once released
    // The sleep that returned at once is counted as well.
    EXPECT_EQ(clock.Sleeps().size(), 2u);
}

}  // namespace
