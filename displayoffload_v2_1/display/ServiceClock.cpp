#include "display/ServiceClock.h"

#include <unistd.h>
#include <utils/SystemClock.h>

#include <chrono>

namespace vendor::vantor_quorvel::displayoffload::implementation {

time_t ServiceClock::CalendarTime() { return time(nullptr); }

timespec ServiceClock::RealtimeClock() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts;
}

bool ServiceClock::LocalTime(time_t t, tm* out) { return localtime_r(&t, out) != nullptr; }

int64_t ServiceClock::SystemTimeMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int64_t ServiceClock::ElapsedRealtimeMs() { return android::elapsedRealtime(); }

int64_t ServiceClock::MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

void ServiceClock::SleepUs(uint32_t microseconds) { usleep(microseconds); }

ServiceClock& ServiceClock::System() {
    static ServiceClock clock;
    return clock;
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
