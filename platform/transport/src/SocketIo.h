#pragma once

// Moving framed messages over one SOCK_SEQPACKET socket (see Frame.h), with
// descriptors (SCM_RIGHTS) and the sender's kernel credentials
// (SCM_CREDENTIALS, every socket has SO_PASSCRED).

#include <android-base/unique_fd.h>
#include <sys/socket.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "Frame.h"

namespace transport::detail {

// Waits for a whole message past fragment 0 and for a send to drain.
inline constexpr int kFragmentTimeoutMs = 5000;

struct ReceivedMessage {
    FrameHeader header;
    std::vector<uint8_t> body;  // data ++ object table
    std::vector<android::base::unique_fd> fds;
    ucred credentials{};
};

// A new socket connected to `path`, or -errno. The connect is bounded.
int connectTo(const std::string& path);
// A listening socket bound at `path` (which must not exist), or -errno.
int listenAt(const std::string& path);
// Options every transport socket gets (credentials, buffer sizes, timeouts).
void configureSocket(int fd);

// Sends one message. `body` parts are sent as one body, in order.
// Returns OK, DEAD_OBJECT (peer gone), TIMED_OUT or FAILED_TRANSACTION; after a
// failure the socket must not be used for messages again.
status_t sendMessage(int fd, const FrameHeader& header, const uint8_t* data, size_t dataSize,
                     const std::vector<uint8_t>& objectTable,
                     const std::vector<android::base::unique_fd>& fds);

// Receives one message. `timeoutMs` bounds the wait for fragment 0 (0: only
// what is queued already, for pool threads that epoll first; -1: up to the
// socket's receive timeout). Returns OK,
// DEAD_OBJECT (end of stream or reset), TIMED_OUT, or BAD_VALUE for a
// malformed frame (whose descriptors are closed).
status_t receiveMessage(int fd, int timeoutMs, ReceivedMessage* out);

}  // namespace transport::detail
