// Cost of calls across processes, each beside its raw limit in the same run:
//  - an empty two-way call next to a raw SOCK_SEQPACKET ping-pong of the same
//    bytes (one 40-byte frame each way); the call should cost at most twice
//    the ping-pong;
//  - a 1 MiB payload round trip next to one memcpy plus a raw transfer of the
//    same bytes there and back, in the transport's fragment size;
//  - 64 client threads calling a one-thread peer, p99 latency and throughput,
//    beside the same while a hostile client keeps sending only first
//    fragments to that peer (p99 with it should be at most twice without).

#include <benchmark/benchmark.h>
#include <servicemanager/ServiceRegistry.h>
#include <servicemanager/testing/ServiceManagerFixture.h>
#include <signal.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <transport/ProcessState.h>
#include <transport/testing/RawPeer.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <thread>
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

// Sends only fragment 0 of a 70,000-byte call on fresh connections to the
// peer, keeping the latest 100 open, until stopped.
class HalfFramePeer {
  public:
    explicit HalfFramePeer(const std::string& directory) {
        testing::RawObject echo = testing::rawLookup(directory, "bench.echo");
        const std::string path = directory + "/" + echo.key;
        testing::RawHeader h;
        h.target = echo.id;
        h.code = test::kEcho;
        const auto first = testing::rawMessage(h, std::vector<uint8_t>(70000, 1))[0];
        thread_ = std::thread([this, path, first] {
            std::deque<std::unique_ptr<testing::RawConnection>> open;
            while (!stop_.load()) {
                auto c = std::make_unique<testing::RawConnection>(path);
                if (c->ok() && c->greet()) c->sendFragment(first);
                open.push_back(std::move(c));
                if (open.size() > 100) open.pop_front();
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }
    ~HalfFramePeer() {
        stop_ = true;
        thread_.join();
    }

  private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void twoWayCalls64Threads(benchmark::State& state, bool hostile) {
    constexpr int kThreads = 64, kCallsEach = 50;
    const sp<Object>& echo = setup().peer.object();
    if (echo == nullptr) {
        state.SkipWithError("no peer");
        return;
    }
    std::unique_ptr<HalfFramePeer> halfFrames;
    if (hostile) halfFrames = std::make_unique<HalfFramePeer>(setup().manager.directory());
    std::vector<double> latencies;
    uint64_t calls = 0;
    double seconds = 0;
    for (auto _ : state) {
        std::vector<std::vector<double>> perThread(kThreads);
        std::atomic<int> ready{0};
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                Message warm, warmReply;
                echo->transact(test::kEcho, warm, &warmReply, 0);  // opens this thread's lane
                ++ready;
                while (!go.load()) std::this_thread::yield();
                for (int i = 0; i < kCallsEach; ++i) {
                    Message request, reply;
                    request.data.assign(64, 0x5a);
                    const auto start = std::chrono::steady_clock::now();
                    echo->transact(test::kEcho, request, &reply, 0);
                    perThread[t].push_back(std::chrono::duration<double, std::micro>(
                                               std::chrono::steady_clock::now() - start)
                                               .count());
                }
            });
        }
        while (ready.load() < kThreads) std::this_thread::yield();
        const auto start = std::chrono::steady_clock::now();
        go = true;
        for (auto& t : threads) t.join();
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(took);
        seconds += took;
        calls += kThreads * kCallsEach;
        for (auto& v : perThread) latencies.insert(latencies.end(), v.begin(), v.end());
    }
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        state.counters["p99_us"] = latencies[latencies.size() * 99 / 100];
        state.counters["calls_per_s"] = calls / seconds;
    }
}

void BM_TwoWayCalls64Threads(benchmark::State& state) { twoWayCalls64Threads(state, false); }
BENCHMARK(BM_TwoWayCalls64Threads)->UseManualTime()->Iterations(20);

void BM_TwoWayCalls64ThreadsBesideHalfFramePeer(benchmark::State& state) {
    twoWayCalls64Threads(state, true);
}
BENCHMARK(BM_TwoWayCalls64ThreadsBesideHalfFramePeer)->UseManualTime()->Iterations(20);

}  // namespace
}  // namespace transport
