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
#include "Limits.h"

namespace transport::detail {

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

// Sends one message, waiting up to the socket's send timeout when it is full.
// The data and the object table are sent as one body, in order.
// Returns OK, DEAD_OBJECT (peer gone), TIMED_OUT or FAILED_TRANSACTION; after a
// failure the socket must not be used for messages again.
status_t sendMessage(int fd, const FrameHeader& header, const uint8_t* data, size_t dataSize,
                     const std::vector<uint8_t>& objectTable,
                     const std::vector<android::base::unique_fd>& fds);

// A message that owns its parts, sent fragment by fragment without waiting
// (queued on its connection while the peer's socket is full).
struct OutgoingMessage {
    FrameHeader header;
    std::vector<uint8_t> data;
    std::vector<uint8_t> objectTable;
    std::vector<android::base::unique_fd> fds;  // dropped once fragment 0 is out
    size_t sent = 0;                            // body bytes sent
    bool started = false;                       // fragment 0 sent
};

// Sends what fits of `message` now. OK once it is all sent, WOULD_BLOCK when
// the socket is full (call again when it is writable), else as sendMessage.
status_t sendAvailable(int fd, OutgoingMessage* message);

// A message being received on one connection, fragment by fragment.
struct PartialMessage {
    ReceivedMessage message;
    size_t got = 0;        // body bytes received
    bool started = false;  // fragment 0 received
};

// Reads what is queued of the message in `partial`, without waiting. OK when
// it is complete (then `partial->message` holds it and `partial` must be
// reset before reuse), WOULD_BLOCK when the rest has not arrived yet,
// DEAD_OBJECT (end of stream or reset), or BAD_VALUE for a malformed frame
// (whose descriptors are closed).
status_t receiveAvailable(int fd, PartialMessage* partial);

// Receives one whole message within `timeoutMs` (0: only what is queued
// already). Returns OK, DEAD_OBJECT, TIMED_OUT or BAD_VALUE.
status_t receiveMessage(int fd, int timeoutMs, ReceivedMessage* out);

}  // namespace transport::detail
