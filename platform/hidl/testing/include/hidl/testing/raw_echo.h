#pragma once

// The limit that calls between processes are measured against: a child that
// answers every SOCK_SEQPACKET packet on a socket pair with `replyBytes`
// bytes, so a benchmark can ping-pong the bytes of a call without any
// runtime in between.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace hidl_test {

class RawEcho {
  public:
    explicit RawEcho(size_t replyBytes) {
        int pair[2];
        socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair);
        int buf = 1 << 20;
        timeval bound{5, 0};  // every wait is bounded
        for (int fd : pair) {
            setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buf, sizeof buf);
            setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buf, sizeof buf);
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
        }
        // The child of a threaded process must not allocate: buffers first.
        std::vector<uint8_t> in(1 << 20), out(replyBytes);
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(pair[0]);
            while (recv(pair[1], in.data(), in.size(), 0) > 0) {
                if (send(pair[1], out.data(), out.size(), 0) < 0) _exit(0);
            }
            _exit(0);
        }
        close(pair[1]);
        fd_ = pair[0];
    }
    ~RawEcho() {
        close(fd_);
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    RawEcho(const RawEcho&) = delete;
    RawEcho& operator=(const RawEcho&) = delete;

    // Sends `request` and receives the answer into `reply` (sized by the caller).
    void RoundTrip(const std::vector<uint8_t>& request, std::vector<uint8_t>* reply) {
        send(fd_, request.data(), request.size(), 0);
        recv(fd_, reply->data(), reply->size(), 0);
    }

  private:
    int fd_ = -1;
    pid_t pid_ = -1;
};

}  // namespace hidl_test
