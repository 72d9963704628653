#pragma once

// The clock of the health service and charger: the monotonic "now" in
// milliseconds, the wall time, and sleeps. Real by default; tests install a
// virtual clock (platform/host/virtual_clock.h) that only moves when they
// advance it.

#include <stdint.h>
#include <time.h>

namespace platform::host {

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds of the monotonic clock.
    virtual int64_t NowMs() = 0;
    // Seconds since the epoch.
    virtual time_t WallTime() = 0;
    // Returns after `us` microseconds (at once for 0 or less).
    virtual void SleepUs(int64_t us) = 0;
};

// CLOCK_MONOTONIC, time(2) and nanosleep(2) (resumed after a signal).
Clock& RealClock();

// The clock in use: the one of SetClockForTesting, else the real one.
Clock& CurrentClock();

// Installs `clock` for the whole process (null: the real clock again). The
// clock must outlive every call made while it is installed.
void SetClockForTesting(Clock* clock);

// Shorthands for the clock in use.
inline int64_t NowMs() { return CurrentClock().NowMs(); }
inline time_t WallTime() { return CurrentClock().WallTime(); }
inline void SleepUs(int64_t us) { CurrentClock().SleepUs(us); }
inline void SleepMs(int64_t ms) { CurrentClock().SleepUs(ms * 1000); }

}  // namespace platform::host
