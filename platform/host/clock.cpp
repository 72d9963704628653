/*
 * Supplies time and sleep through a replaceable Clock: CurrentClock returns the installed one, or
 * the system clock when none is set.
 */
#include "platform/host/clock.h"

#include <errno.h>

#include <atomic>

namespace platform::host {
namespace {

class SystemClock : public Clock {
  public:
    int64_t NowMs() override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        // Fractions of a millisecond are dropped: 2 s and 1999999 ns give 2001.
        return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    }

    time_t WallTime() override { return time(nullptr); }

    void SleepUs(int64_t us) override {
        if (us <= 0) return;
        // 1500000 us becomes 1 s and 500000000 ns.
        timespec left{static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000};
        // After a signal, nanosleep leaves the remaining time in left, so the loop resumes the
        // wait instead of restarting it.
        while (nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
    }
};

std::atomic<Clock*> g_clock{nullptr};

}  // namespace

Clock& RealClock() {
    static SystemClock* clock = new SystemClock;  // never freed: used until exit
    return *clock;
}

Clock& CurrentClock() {
    Clock* clock = g_clock.load(std::memory_order_acquire);
    return clock ? *clock : RealClock();
}

// Ownership stays with the caller, so the clock must outlive its use; null brings back the system
// clock.
void SetClockForTesting(Clock* clock) { g_clock.store(clock, std::memory_order_release); }

}  // namespace platform::host
