#pragma once

// The clock that request time-outs are measured on: the steady clock, or in
// tests a virtual clock that only moves when the test advances it.

#include <stdint.h>

#include <atomic>

namespace jxm {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual int64_t NowMs() = 0;
};

// Time-outs that start after this call run on `clock` (null: the steady clock).
void SetClockForTesting(Clock* clock);

class VirtualClock : public Clock {
  public:
    int64_t NowMs() override { return now_.load(); }
    void Advance(int64_t ms) { now_ += ms; }

  private:
    std::atomic<int64_t> now_{0};
};

}  // namespace jxm
