#include "channel/SolvaneChannel.h"

#include <log/log.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vendor::vantor_quorvel::displayoffload::implementation {

SolvaneChannel::SolvaneChannel(const ChannelEnvironment& env) : env_(env) {}

SolvaneChannel::SolvaneChannel(int descriptor, const ChannelEnvironment& env)
    : env_(env), fd(descriptor) {}

SolvaneChannel::~SolvaneChannel() { Close(); }

bool SolvaneChannel::Open(const std::string& path, int flags) {
    Close();
    const int opened = env_.open(path, flags);
    if (opened < 0) {
        const int error = errno;
        ALOGE("open() failed for '%s': %s", path.c_str(), strerror(error));
        errno = error;  // callers report it too
        return false;
    }
    fd = opened;
    return true;
}

bool SolvaneChannel::IsOpen() const { return fd != -1; }

void SolvaneChannel::Close() {
    if (fd >= 0 && close(fd) != 0) {
        ALOGW("close() failed: %s", strerror(errno));
    }
    fd = -1;
}

bool SolvaneChannel::WaitForPoll(short events, int timeoutMs, bool logTimeout) {
    const int64_t deadline = env_.monotonicNowNs() + int64_t{timeoutMs} * 1000000;
    for (;;) {
        const int64_t left = deadline - env_.monotonicNowNs();
        pollfd p{fd, events, 0};
        const int rv = env_.poll(&p, 1, left > 0 ? static_cast<int>(left / 1000000) : 0);
        if (rv < 0) {
            if (errno == EINTR) continue;  // the deadline keeps the total wait
            ALOGE("poll() failed with error: %s", strerror(errno));
            return false;
        }
        if (rv == 0) {
            if (logTimeout) ALOGE("poll() failed with timeout");
            return false;
        }
        if (p.revents & events) return true;
        ALOGE("poll() failed for event %d, got revents %d", events, p.revents);
        return false;
    }
}

bool SolvaneChannel::Write(const void* data, size_t count) {
    if (!WaitForPoll(POLLOUT, kSolvaneWaitMs, true)) return false;
    const ssize_t rv = write(fd, data, count);
    if (rv < 0 || static_cast<size_t>(rv) != count) {
        ALOGE("failed to write solvane message [rv=%zd, count=%zd]: %s", rv,
              static_cast<ssize_t>(count), strerror(errno));
        return false;
    }
    return true;
}

ssize_t SolvaneChannel::Read(uint8_t* buffer, int offset, int count, int timeoutMs,
                             bool logTimeout) {
    constexpr int kMax = static_cast<int>(kSolvaneMessageMax);
    if (buffer == nullptr) {
        ALOGE("Solvane channel read failed: null destination");
        return -1;
    }
    if (offset > kMax) {
        ALOGE("Offset out of bounds (%d > %d)", offset, kMax);
        return -1;
    }
    if (count == -1) count = kMax - offset;
    if (offset < 0 || count < 0 || offset + count > kMax) {
        ALOGE("Read out of bounds (%d + %d > %d)", offset, count, kMax);
        return -1;
    }
    if (!WaitForPoll(POLLIN, timeoutMs, logTimeout)) return -1;
    ssize_t rv;
    do {
        rv = read(fd, buffer + offset, static_cast<size_t>(count));
    } while (rv < 0 && errno == EINTR);
    return rv;
}

ssize_t SolvaneChannel::EmptyReadBuffer() {
    uint8_t scratch[kSolvaneMessageMax];
    return Read(scratch, 0, -1, 0, false);
}

int SolvaneChannel::GetFd() const { return fd; }

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
