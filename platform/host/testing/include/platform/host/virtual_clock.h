#pragma once

// A clock for tests: time stands still until the test advances it. A sleep
// returns once the clock has been advanced past its end (or the clock is
// released), so a thread that sleeps on it runs exactly as far as the test
// lets it. Installs itself for the process while it lives.

#include <stdint.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/host/clock.h"

namespace platform::host {

class VirtualClock : public Clock {
  public:
    // Starts at `now_ms` on the monotonic clock and `wall` seconds since the epoch.
    explicit VirtualClock(int64_t now_ms = 1000000, time_t wall = 1700000000);
    ~VirtualClock() override;
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    int64_t NowMs() override;
    time_t WallTime() override;
    void SleepUs(int64_t us) override;

    // Moves both clocks on and wakes the sleeps that have ended.
    void AdvanceMs(int64_t ms);
    void AdvanceUs(int64_t us);
    // Sets the wall time (the monotonic clock stays).
    void SetWallTime(time_t wall);

    // Every sleep asked for, in microseconds, in order.
    std::vector<int64_t> Sleeps() const;
    // Threads inside SleepUs now.
    int Sleepers() const;
    // Waits (real time, at most `timeout`) until `count` sleeps have been
    // asked for in all and a thread sleeps; false on time-out.
    bool WaitForSleep(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Ends every sleep now and makes later ones return at once (for shutting
    // down threads that sleep on this clock).
    void Release();

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int64_t now_us_;
    int64_t wall_offset_us_;  // wall time minus monotonic time
    std::vector<int64_t> sleeps_;
    int sleepers_ = 0;
    bool released_ = false;
};

}  // namespace platform::host
