#pragma once

// Clocks and sleeps the display control uses. Production reads the system
// clocks; tests substitute fixed or virtual time.

#include <time.h>

#include <cstdint>

namespace vendor::vantor_quorvel::displayoffload::implementation {

class ServiceClock {
  public:
    virtual ~ServiceClock() = default;
    virtual time_t CalendarTime();
    virtual timespec RealtimeClock();
    // Local broken-down time of `t`; false when there is none.
    virtual bool LocalTime(time_t t, tm* out);
    // The system clock in milliseconds since the epoch.
    virtual int64_t SystemTimeMs();
    // Milliseconds since boot, counting time in suspend.
    virtual int64_t ElapsedRealtimeMs();
    virtual int64_t MonotonicNs();
    virtual void SleepUs(uint32_t microseconds);

    static ServiceClock& System();
};

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
