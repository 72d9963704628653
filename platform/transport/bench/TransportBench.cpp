// Cost of calls across processes, each beside its raw limit in the same run:
//  - an empty two-way call next to a raw SOCK_SEQPACKET ping-pong of the same
//    bytes (one 40-byte frame each way); the call should cost at most twice
//    the ping-pong;
//  - a 1 MiB payload round trip next to one memcpy plus a raw transfer of the
//    same bytes there and back, in the transport's fragment size.

#include <benchmark/benchmark.h>
#include <servicemanager/ServiceRegistry.h>
#include <servicemanager/testing/ServiceManagerFixture.h>
#include <signal.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <transport/ProcessState.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <vector>

#include "Frame.h"
#include "PeerProcess.h"
#include "TestProtocol.h"

namespace transport {
namespace {

constexpr size_t kBig = 1u << 20;
constexpr size_t kChunk = detail::kMaxFragmentBody + detail::kFrameHeaderSize;

struct Setup {
    Setup() : manager(), peer("bench.echo", 1) {}
    testing::ServiceManagerFixture manager;
    test::PeerProcess peer;
};

Setup& setup() {
    static Setup s;  // the children are stopped at exit
    return s;
}

// A child that echoes, on its end of a socket pair, every `messageBytes`
// bytes it received (in records of at most one transport fragment).
struct RawEcho {
    explicit RawEcho(size_t messageBytes) {
        int pair[2];
        socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair);
        int bytes = 1 << 20;
        for (int fd : pair) {
            setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof(bytes));
            setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof(bytes));
        }
        pid = fork();
        if (pid == 0) {
            close(pair[0]);
            static uint8_t buffer[kBig + kChunk];
            for (;;) {
                size_t got = 0;
                while (got < messageBytes) {
                    ssize_t n = recv(pair[1], buffer + got, kChunk, 0);
                    if (n <= 0) _exit(0);
                    got += static_cast<size_t>(n);
                }
                if (!sendAll(pair[1], buffer, got)) _exit(0);
            }
        }
        close(pair[1]);
        fd = pair[0];
    }
    ~RawEcho() {
        close(fd);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    static bool sendAll(int fd, const uint8_t* data, size_t size) {
        for (size_t sent = 0; sent < size;) {
            size_t n = std::min(size - sent, detail::kMaxFragmentBody);
            if (send(fd, data + sent, n, 0) != static_cast<ssize_t>(n)) return false;
            sent += n;
        }
        return true;
    }
    int fd = -1;
    pid_t pid = -1;
};

void BM_RawSeqpacketPingPong(benchmark::State& state) {
    RawEcho echo(detail::kFrameHeaderSize);
    uint8_t frame[detail::kFrameHeaderSize] = {};
    for (auto _ : state) {
        send(echo.fd, frame, sizeof(frame), 0);
        recv(echo.fd, frame, sizeof(frame), 0);
    }
}
BENCHMARK(BM_RawSeqpacketPingPong);

void BM_EmptyTwoWayCall(benchmark::State& state) {
    const sp<Object>& echo = setup().peer.object();
    if (echo == nullptr) {
        state.SkipWithError("no peer");
        return;
    }
    for (auto _ : state) {
        Message request, reply;
        if (echo->transact(test::kEcho, request, &reply, 0) != android::OK) {
            state.SkipWithError("call failed");
            return;
        }
    }
}
BENCHMARK(BM_EmptyTwoWayCall);

void BM_MemcpyAndRawTransfer1MiB(benchmark::State& state) {
    RawEcho echo(kBig);
    std::vector<uint8_t> source(kBig, 0x5a), copy(kBig), back(kBig);
    for (auto _ : state) {
        // One copy into the message, the whole megabyte there, then back.
        memcpy(copy.data(), source.data(), kBig);
        RawEcho::sendAll(echo.fd, copy.data(), kBig);
        for (size_t got = 0; got < kBig;) {
            ssize_t n = recv(echo.fd, back.data() + got, kChunk, 0);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBig));
}
BENCHMARK(BM_MemcpyAndRawTransfer1MiB);

void BM_Payload1MiBRoundTrip(benchmark::State& state) {
    const sp<Object>& echo = setup().peer.object();
    if (echo == nullptr) {
        state.SkipWithError("no peer");
        return;
    }
    std::vector<uint8_t> payload(kBig, 0x5a);
    for (auto _ : state) {
        Message request, reply;
        request.data = payload;
        if (echo->transact(test::kEcho, request, &reply, 0) != android::OK ||
            reply.data.size() != kBig) {
            state.SkipWithError("call failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBig));
}
BENCHMARK(BM_Payload1MiBRoundTrip);

}  // namespace
}  // namespace transport
