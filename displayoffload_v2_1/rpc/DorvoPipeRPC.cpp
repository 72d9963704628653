#include "rpc/DorvoPipeRPC.h"

#include <errno.h>
#include <log/log.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "rpc/McuProtocol.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {
namespace {

// The client's descriptor is outside input: a client that stops half-way
// through a frame, or stops reading, must not hold the forwarding thread (and
// with it Shutdown and the next createDorvoPipe) for good. Waits at most one
// channel bound for `events`; true when ready or when the descriptor reports
// an error that the following read or write will see.
bool WaitForClient(int clientFd, short events) {
    using std::chrono::milliseconds;
    using std::chrono::steady_clock;
    const auto deadline = steady_clock::now() + milliseconds(kSolvaneWaitMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        pollfd p{clientFd, events, 0};
        const int ready = poll(&p, 1, left > 0 ? static_cast<int>(left) : 0);
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

}  // namespace

uint32_t DorvoPipeRPC::GetDorvoPipeVersion() {
    if (channel_ == nullptr) {
        ALOGE("Failed to GetDorvoPipeVersion: no RPC channel");
        return 0;
    }
    const ssize_t stale = channel_->EmptyReadBuffer();
    if (stale > 0) {
        ALOGW("GetDorvoPipeVersion: EmptyReadBuffer: %zd bytes read and discarded", stale);
    }
    const CommandHeader header{mcu::kVersion, mcu::dorvo::kGetVersion};
    if (!channel_->Write(&header, sizeof(header))) {
        ALOGE("Failed to GetDorvoPipeVersion: command write failed");
        return 0;
    }
    uint8_t buffer[kSolvaneMessageMax] = {};
    const ssize_t count = channel_->Read(buffer, 0, -1, kSolvaneWaitMs, true);
    if (count != 6) {
        ALOGE("Failed to GetDorvoPipeVersion: num_bytes_read=%zd", count);
        return 0;
    }
    if (buffer[0] != mcu::kVersion || buffer[1] != mcu::dorvo::kGetVersion) {
        ALOGE(
            "GetDorvoPipeVersion: received invalid response: version=%d(expected=%d), "
            "cmd=%d (expected=%d)",
            buffer[0], mcu::kVersion, buffer[1], mcu::dorvo::kGetVersion);
        return 0;
    }
    uint32_t version;
    memcpy(&version, buffer + 2, sizeof(version));
    return version;
}

bool DorvoPipeRPC::ReadApMsgForwardToMcu(int clientFd) {
    if (channel_ == nullptr) {
        ALOGE("Failed to ReadApMsgForwardToMcu: no RPC channel");
        return false;
    }
    uint32_t length = 0;
    const ssize_t got = read(clientFd, &length, sizeof(length));
    if (got == 0) {
        ALOGE("EOF received from service side pipe while reading payload size");
        return false;
    }
    if (got != static_cast<ssize_t>(sizeof(length))) {
        ALOGE("Could not read full service side payload size (%d vs %d)", static_cast<int>(got),
              static_cast<int>(sizeof(length)));
        return false;
    }
    if (length > kDorvoFrameMax) {
        ALOGE("Payload size too large (%d vs %d)", static_cast<int>(length),
              static_cast<int>(kDorvoFrameMax));
        return false;
    }
    if (length < kDorvoFrameMin) {
        ALOGE("Payload size too small (%d vs %d)", static_cast<int>(length),
              static_cast<int>(kDorvoFrameMin));
        return false;
    }
    const size_t payload = length - kDorvoFrameMin;
    if (payload > 0 && !WaitForClient(clientFd, POLLIN)) {
        ALOGE("Bytes read from service side is too low (actual: %d expected: %d)", 0,
              static_cast<int>(payload));
        return false;
    }
    // A frame without payload reads 0 bytes, which also ends the forwarding.
    const ssize_t n = read(clientFd, buffer_ + 6, payload);
    if (n == 0) {
        ALOGE("EOF received from service side pipe while reading payload");
        return false;
    }
    if (n < 0) {
        ALOGE("Error reading from service side pipe");
        return false;
    }
    if (static_cast<size_t>(n) < payload) {
        ALOGE("Bytes read from service side is too low (actual: %d expected: %d)",
              static_cast<int>(n), static_cast<int>(payload));
        return false;
    }
    buffer_[0] = mcu::kVersion;
    buffer_[1] = mcu::dorvo::kForward;
    memcpy(buffer_ + 2, &length, sizeof(length));
    const size_t total = length + 2;
    if (write(channel_->GetFd(), buffer_, total) != static_cast<ssize_t>(total)) {
        ALOGE("Error writing to MCU side pipe");
        return false;
    }
    return true;
}

bool DorvoPipeRPC::ReadMcuMsgForwardToAp(int clientFd) {
    if (channel_ == nullptr) {
        ALOGE("Failed to ReadMcuMsgForwardToAp: no RPC channel");
        return false;
    }
    const ssize_t count = read(channel_->GetFd(), buffer_, kSolvaneMessageMax);
    if (count == 0) {
        ALOGE("EOF received from MCU side pipe");
        return false;
    }
    if (count < 0) {
        ALOGE("Error reading from MCU side pipe");
        return false;
    }
    if (count <= 5) {
        ALOGE("Incomplete message received from MCU side pipe");
        return false;
    }
    uint32_t length;
    memcpy(&length, buffer_ + 2, sizeof(length));
    if (length != static_cast<uint32_t>(count - 2)) {
        ALOGE("Bytes read from MCU side do not match with length field (actual: %d expected: %d)",
              static_cast<int>(count), static_cast<int>(length));
        return false;
    }
    const size_t out = static_cast<size_t>(count) - 2;
    if (!WaitForClient(clientFd, POLLOUT) ||
        write(clientFd, buffer_ + 2, out) != static_cast<ssize_t>(out)) {
        ALOGE("Error writing to service side pipe");
        return false;
    }
    return true;
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
