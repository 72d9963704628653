#pragma once

// What a SolvaneChannel needs from the system: opening a device node, the
// monotonic clock and poll. Production uses the system calls; tests attach the
// simulated MCU through `open` and drive time through `monotonicNowNs`/`poll`.

#include <poll.h>

#include <cstdint>
#include <functional>
#include <string>

namespace vendor::vantor_quorvel::displayoffload::implementation {

struct ChannelEnvironment {
    // Returns a descriptor or -1 with errno set.
    std::function<int(const std::string& path, int flags)> open;
    std::function<int64_t()> monotonicNowNs;
    // As poll(2): the number of ready descriptors, 0 on timeout, -1 with errno.
    std::function<int(pollfd* fds, nfds_t count, int timeoutMs)> poll;

    static const ChannelEnvironment& System();
};

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
