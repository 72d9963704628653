/*
 * Decides under a mutex, by the steady clock, which occurrences of a warning are logged.
 */
#include "LogThrottle.h"

#include <chrono>

#include "Limits.h"

namespace transport::detail {

bool LogThrottle::admit(uint64_t* suppressed) {
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    std::lock_guard<std::mutex> lock(mutex_);
    if (burst_ < kWarningBurst) {
        ++burst_;
        nextMs_ = now + kWarningIntervalMs;
        *suppressed = 0;
        return true;
    }
    // If the fifth line came at 1000 ms, three calls before 11000 ms return false and the next one
    // reports 3.
    if (now < nextMs_) {
        ++suppressed_;
        return false;
    }
    nextMs_ = now + kWarningIntervalMs;
    *suppressed = suppressed_;
    suppressed_ = 0;
    return true;
}

}  // namespace transport::detail
