#include "channel/ChannelEnvironment.h"

#include <fcntl.h>
#include <time.h>

namespace vendor::vantor_quorvel::displayoffload::implementation {

const ChannelEnvironment& ChannelEnvironment::System() {
    static const ChannelEnvironment system{
        [](const std::string& path, int flags) { return ::open(path.c_str(), flags); },
        [] {
            timespec ts{};
            clock_gettime(CLOCK_MONOTONIC, &ts);
            return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
        },
        [](pollfd* fds, nfds_t count, int timeoutMs) { return ::poll(fds, count, timeoutMs); },
    };
    return system;
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
