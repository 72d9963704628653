#pragma once

// Rate limit for a warning that a peer can trigger at will: the first
// kWarningBurst lines are logged, then at most one line per
// kWarningIntervalMs that tells how many were left out.

#include <stdint.h>

#include <atomic>
#include <mutex>

namespace transport::detail {

class LogThrottle {
  public:
    // True when this occurrence is to be logged; `*suppressed` is then the
    // number of occurrences left out since the last logged one.
    bool admit(uint64_t* suppressed);

  private:
    std::mutex mutex_;
    unsigned burst_ = 0;
    int64_t nextMs_ = 0;
    uint64_t suppressed_ = 0;
};

}  // namespace transport::detail
