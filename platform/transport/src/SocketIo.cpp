/*
 * Opens Unix seqpacket sockets and moves framed messages over them, split into fragments. Fragment
 * 0 carries the frame header and the descriptors, and later ones carry a short continuation
 * header. The non-blocking send and receive keep their position in an OutgoingMessage or
 * PartialMessage, so a caller passes the same object again after WOULD_BLOCK. The blocking
 * variants run the same code: sending relies on the socket's timeout, receiving on poll and one
 * deadline for the whole message.
 */
#include "SocketIo.h"

#include <errno.h>
#include <poll.h>
#include <string.h>
#include <sys/un.h>
#include <transport/Message.h>
#include <unistd.h>

#include <chrono>
#include <memory>

namespace transport::detail {

using android::BAD_VALUE;
using android::DEAD_OBJECT;
using android::FAILED_TRANSACTION;
using android::OK;
using android::TIMED_OUT;
using android::base::unique_fd;

namespace {

constexpr int kSocketBufferBytes = 1 << 20;

// The terminating NUL must fit too: with Linux's 108-byte sun_path, 107 characters pass and 108
// are refused rather than cut to another path.
bool makeAddress(const std::string& path, sockaddr_un* addr) {
    memset(addr, 0, sizeof(*addr));
    addr->sun_family = AF_UNIX;
    if (path.size() >= sizeof(addr->sun_path)) return false;
    memcpy(addr->sun_path, path.c_str(), path.size() + 1);
    return true;
}

// OK can also mean hang-up or a socket error, which poll reports unasked; the receive that follows
// tells them apart.
status_t waitReadable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        int r = poll(&p, 1, timeoutMs);
        if (r > 0) return OK;
        if (r == 0) return TIMED_OUT;
        if (errno != EINTR) return DEAD_OBJECT;
    }
}

// One recvmsg; collects descriptors and credentials from the control data.
ssize_t receiveFragment(int fd, iovec* iov, size_t iovCount, int flags, std::vector<unique_fd>* fds,
                        ucred* creds, bool* truncated) {
    // Holds a full set of descriptors plus the credentials that SO_PASSCRED makes the kernel
    // attach. With less room the kernel would drop control data and set MSG_CTRUNC, which callers
    // treat as a malformed message.
    alignas(cmsghdr) char
        control[CMSG_SPACE(sizeof(int) * kMaxFdsPerMessage) + CMSG_SPACE(sizeof(ucred))];
    msghdr msg{};
    msg.msg_iov = iov;
    msg.msg_iovlen = iovCount;
    msg.msg_control = control;
    msg.msg_controllen = sizeof(control);
    ssize_t n;
    do {
        n = recvmsg(fd, &msg, MSG_CMSG_CLOEXEC | flags);
    } while (n < 0 && errno == EINTR);
    // Returns before any other system call so that the caller can still read errno.
    if (n < 0) return n;
    *truncated = (msg.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0;
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c != nullptr; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level != SOL_SOCKET) continue;
        if (c->cmsg_type == SCM_RIGHTS) {
            // The payload length gives the count. On a 64-bit system two descriptors give cmsg_len
            // 24 and CMSG_LEN(0) is 16, so (24 - 16) / 4 = 2.
            size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            const unsigned char* p = CMSG_DATA(c);
            for (size_t i = 0; i < count; ++i) {
                int got;
                memcpy(&got, p + i * sizeof(int), sizeof(int));
                // Each descriptor is owned from here on, so it gets closed even if the caller then
                // rejects the message.
                fds->emplace_back(got);
            }
        } else if (c->cmsg_type == SCM_CREDENTIALS && creds != nullptr &&
                   c->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
            memcpy(creds, CMSG_DATA(c), sizeof(ucred));
        }
    }
    return n;
}

}  // namespace

void configureSocket(int fd) {
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &one, sizeof(one));
    int bytes = kSocketBufferBytes;
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof(bytes));
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof(bytes));
    // Bounds a blocking send, which then fails with EAGAIN. The division keeps whole seconds only,
    // and a result of 0 would mean no timeout at all.
    timeval tv{kFragmentTimeoutMs / 1000, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
}

// Returns a descriptor the caller owns, or a negative errno. The socket is configured before
// connect() so that the send timeout also limits a wait on a full backlog.
int connectTo(const std::string& path) {
    sockaddr_un addr;
    if (!makeAddress(path, &addr)) return -ENAMETOOLONG;
    unique_fd fd(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (fd < 0) return -errno;
    configureSocket(fd.get());
    int r;
    do {
        r = connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    } while (r < 0 && errno == EINTR);
    if (r < 0) return -errno;
    return fd.release();
}

// Same return convention as connectTo. bind() creates the socket file and fails with EADDRINUSE if
// the path exists, so an old file must be gone before the call.
int listenAt(const std::string& path) {
    sockaddr_un addr;
    if (!makeAddress(path, &addr)) return -ENAMETOOLONG;
    unique_fd fd(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd < 0) return -errno;
    configureSocket(fd.get());
    if (bind(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) < 0) return -errno;
    if (listen(fd.get(), 128) < 0) return -errno;
    return fd.release();
}

namespace {

// Sends fragments from body byte `*sent` on (fragment 0 first unless
// `*started`) until all are sent or the socket is full (WOULD_BLOCK, only
// with MSG_DONTWAIT in `flags`). SOCK_SEQPACKET sends each fragment whole or
// not at all, so a stop always falls between fragments.
status_t sendFragments(int fd, const FrameHeader& header, const uint8_t* data, size_t dataSize,
                       const std::vector<uint8_t>& objectTable, const std::vector<unique_fd>& fds,
                       size_t* sent, bool* started, int flags) {
    uint8_t head[kFrameHeaderSize];
    encodeHeader(header, head);
    uint8_t contHead[kContinuationHeaderSize];
    encodeContinuationHeader(contHead);

    const size_t total = dataSize + objectTable.size();
    // Runs at least once, so a message with an empty body still sends its header. For the same
    // reason a message that was sent completely must not be passed in again: it would send one
    // more fragment.
    do {
        const bool first = !*started;
        const size_t from = *sent;
        size_t chunk = fragmentBody(total - from);
        iovec iov[3];
        size_t iovCount = 0;
        iov[iovCount++] = first ? iovec{head, sizeof(head)} : iovec{contHead, sizeof(contHead)};
        // The chunk [from, from + chunk) may span data and the object table.
        size_t end = from + chunk;
        if (from < dataSize) {
            size_t upto = end < dataSize ? end : dataSize;
            iov[iovCount++] = iovec{const_cast<uint8_t*>(data) + from, upto - from};
        }
        if (end > dataSize) {
            // With 100 data bytes, a 50-byte table, from = 110 and end = 150, no data is left,
            // tableFrom is 10 and the length is 150 - 100 - 10 = 40. With from = 0 the same
            // fragment would hold all 100 data bytes and then the table from its start.
            size_t tableFrom = from > dataSize ? from - dataSize : 0;
            iov[iovCount++] = iovec{const_cast<uint8_t*>(objectTable.data()) + tableFrom,
                                    end - dataSize - tableFrom};
        }
        msghdr msg{};
        msg.msg_iov = iov;
        msg.msg_iovlen = iovCount;
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMaxFdsPerMessage)];
        // Descriptors go with fragment 0 only, where the receiver collects them for the message.
        // The caller keeps their number within kMaxFdsPerMessage, which sizes the control buffer.
        if (first && !fds.empty()) {
            msg.msg_control = control;
            msg.msg_controllen = CMSG_SPACE(sizeof(int) * fds.size());
            cmsghdr* c = CMSG_FIRSTHDR(&msg);
            c->cmsg_level = SOL_SOCKET;
            c->cmsg_type = SCM_RIGHTS;
            c->cmsg_len = CMSG_LEN(sizeof(int) * fds.size());
            for (size_t i = 0; i < fds.size(); ++i) {
                int raw = fds[i].get();
                memcpy(CMSG_DATA(c) + i * sizeof(int), &raw, sizeof(int));
            }
        }
        ssize_t n;
        do {
            // MSG_NOSIGNAL turns a peer's hang-up into EPIPE, mapped to DEAD_OBJECT below, instead
            // of a SIGPIPE that would by default end the process.
            n = sendmsg(fd, &msg, MSG_NOSIGNAL | flags);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // The same errno has two meanings: a full socket when not waiting, or an expired
                // SO_SNDTIMEO when blocking.
                return (flags & MSG_DONTWAIT) != 0 ? android::WOULD_BLOCK : TIMED_OUT;
            }
            if (errno == EPIPE || errno == ECONNRESET || errno == ENOTCONN) return DEAD_OBJECT;
            return FAILED_TRANSACTION;
        }
        *sent = end;
        *started = true;
    } while (*sent < total);
    return OK;
}

}  // namespace

// Each fragment may wait up to the send timeout. After an error the peer may hold part of the
// message, so no new message can follow on this connection. The caller keeps its descriptors.
status_t sendMessage(int fd, const FrameHeader& header, const uint8_t* data, size_t dataSize,
                     const std::vector<uint8_t>& objectTable, const std::vector<unique_fd>& fds) {
    size_t sent = 0;
    bool started = false;
    return sendFragments(fd, header, data, dataSize, objectTable, fds, &sent, &started, 0);
}

status_t sendAvailable(int fd, OutgoingMessage* m) {
    status_t st = sendFragments(fd, m->header, m->data.data(), m->data.size(), m->objectTable,
                                m->fds, &m->sent, &m->started, MSG_DONTWAIT);
    // Once fragment 0 is out the kernel holds its own references, and later fragments carry none,
    // so the local copies need not stay open while the rest is queued.
    if (m->started) m->fds.clear();
    return st;
}

// WOULD_BLOCK keeps the progress in `p`; any other error leaves the message unfinished for good.
// After OK the caller must reset `p` before the next message, because a finished one returns OK
// again without reading.
status_t receiveAvailable(int fd, PartialMessage* p) {
    ReceivedMessage* out = &p->message;
    bool truncated = false;
    if (!p->started) {
        out->fds.clear();
        // If no credentials arrive the uid stays -1, so the sender can't be mistaken for uid 0.
        out->credentials = ucred{0, static_cast<uid_t>(-1), static_cast<gid_t>(-1)};
        uint8_t head[kFrameHeaderSize];
        // Fragment 0 lands in a per-thread buffer; the body is sized once the
        // header told how long it is.
        thread_local std::unique_ptr<uint8_t[]> scratch(new uint8_t[kMaxFragmentBody]);
        iovec iov[2] = {{head, sizeof(head)}, {scratch.get(), kMaxFragmentBody}};
        ssize_t n =
            receiveFragment(fd, iov, 2, MSG_DONTWAIT, &out->fds, &out->credentials, &truncated);
        if (n == 0) return DEAD_OBJECT;
        // `started` is still false here, so the next call begins with fragment 0 again.
        if (n < 0) return (errno == EAGAIN) ? android::WOULD_BLOCK : DEAD_OBJECT;
        if (truncated) return BAD_VALUE;
        if (decodeFirstFragment(head, static_cast<size_t>(n), out->fds.size(), &out->header) !=
            OK) {
            return BAD_VALUE;
        }
        // Relies on the header check above: with fewer bytes than a header the unsigned
        // subtraction would wrap.
        const size_t got = static_cast<size_t>(n) - kFrameHeaderSize;
        // Room for the whole body is reserved, but only what arrives is
        // written: a peer that declares much and sends little costs little.
        out->body.clear();
        out->body.reserve(out->header.bodySize());
        out->body.insert(out->body.end(), scratch.get(), scratch.get() + got);
        p->got = got;
        p->started = true;
    }
    const size_t total = out->header.bodySize();
    while (p->got < total) {
        // Sender and receiver both compute the split with fragmentBody() from the bytes left, so
        // the expected size of each fragment is known before it is read.
        const size_t chunk = fragmentBody(total - p->got);
        out->body.resize(p->got + chunk);
        uint8_t contHead[kContinuationHeaderSize];
        iovec civ[2] = {{contHead, sizeof(contHead)}, {out->body.data() + p->got, chunk}};
        // Descriptors on a continuation are counted for the check below and closed when this
        // vector goes out of scope.
        std::vector<unique_fd> stray;
        ssize_t m = receiveFragment(fd, civ, 2, MSG_DONTWAIT, &stray, nullptr, &truncated);
        if (m == 0) return DEAD_OBJECT;
        if (m < 0) {
            // Takes back the growth made for this attempt, so that the body again holds exactly
            // the `got` bytes received; the next call grows it anew.
            out->body.resize(p->got);
            return (errno == EAGAIN) ? android::WOULD_BLOCK : DEAD_OBJECT;
        }
        if (truncated) return BAD_VALUE;
        if (checkContinuation(contHead, static_cast<size_t>(m), stray.size(), total - p->got) !=
            OK) {
            return BAD_VALUE;
        }
        p->got += chunk;
    }
    return OK;
}

// Tries to read before looking at the clock, so a message that has already arrived is returned
// even with a timeout of 0. The deadline covers all fragments together; a slow peer can't extend
// it by sending one at a time.
status_t receiveMessage(int fd, int timeoutMs, ReceivedMessage* out) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    PartialMessage partial;
    for (;;) {
        status_t st = receiveAvailable(fd, &partial);
        if (st == OK) {
            *out = std::move(partial.message);
            return OK;
        }
        if (st != android::WOULD_BLOCK) return st;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) return TIMED_OUT;
        // The cast cut off part of a millisecond, so one is added: with 5.7 ms left, poll gets 6
        // rather than waking early at 5.
        status_t w = waitReadable(fd, static_cast<int>(left) + 1);
        if (w != OK) return w;
    }
}

}  // namespace transport::detail
