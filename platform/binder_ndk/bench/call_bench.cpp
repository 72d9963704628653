// Calls across processes (to a server with one pool thread) beside raw
// SOCK_SEQPACKET transfers of the same
// bytes between two processes: an empty two-way call beside a ping-pong,
// oneway calls beside plain sends, a 96 KB int array there and back beside
// the raw transfer of as many bytes.

#include <android/binder_manager.h>
#include <android/binder_process.h>
#include <benchmark/benchmark.h>
#include <servicemanager/testing/ServiceManagerFixture.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "binder_ndk/testing/ITestNdk.h"

extern char** environ;

namespace {

using aidl::binder_ndk::test::ITestNdk;

// Bytes our calls put on the wire besides the frame: the token and, in the
// reply, the status header.
constexpr size_t kFrameBytes = 40;
constexpr size_t kTokenBytes = 4 + 52;  // "binder_ndk.test.ITestNdk" as UTF-16, padded
constexpr size_t kArrayBytes = 96 * 1024;

pid_t gServer = -1;

// The server and the manager must not outlive the benchmark (they would hold
// its output open).
void stopServer() {
    if (gServer > 0) {
        kill(gServer, SIGKILL);
        waitpid(gServer, nullptr, 0);
    }
}

struct Setup;
Setup& setup();

struct Setup {
    Setup() {
        manager = new transport::testing::ServiceManagerFixture();
        name = "bench-" + std::to_string(getpid());
        std::vector<std::string> args{TEST_SERVER_PATH, name, "--threads", "1"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn(&server, TEST_SERVER_PATH, nullptr, nullptr, argv.data(), environ);
        gServer = server;
        atexit([] {
            stopServer();
            delete setup().manager;
        });
        remote = ITestNdk::fromBinder(ndk::SpAIBinder(AServiceManager_getService(name.c_str())));
    }
    transport::testing::ServiceManagerFixture* manager;
    std::string name;
    pid_t server = -1;
    std::shared_ptr<ITestNdk> remote;
};

Setup& setup() {
    static Setup* s = new Setup();
    return *s;
}

// A child that answers every record with one of `answerBytes` (0: none).
struct RawPeer {
    explicit RawPeer(size_t answerBytes) {
        int sv[2];
        socketpair(AF_UNIX, SOCK_SEQPACKET, 0, sv);
        int size = 4 << 20;
        for (int fd : sv) {
            setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size));
            setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
        }
        pid = fork();
        if (pid == 0) {
            close(sv[0]);
            std::vector<uint8_t> buffer(kArrayBytes + 4096);
            std::vector<uint8_t> answer(answerBytes == 0 ? 1 : answerBytes);
            for (;;) {
                ssize_t n = recv(sv[1], buffer.data(), buffer.size(), 0);
                if (n <= 0) _exit(0);
                if (answerBytes != 0 && send(sv[1], answer.data(), answerBytes, 0) < 0) _exit(0);
            }
        }
        close(sv[1]);
        fd = sv[0];
    }
    ~RawPeer() {
        close(fd);
        waitpid(pid, nullptr, 0);
    }
    int fd = -1;
    pid_t pid = -1;
};

void BM_EmptyTwoWayCall(benchmark::State& state) {
    std::shared_ptr<ITestNdk> remote = setup().remote;
    for (auto _ : state) {
        if (!remote->ping().isOk()) state.SkipWithError("call failed");
    }
}
BENCHMARK(BM_EmptyTwoWayCall)->UseRealTime();

void BM_RawPingPongSameBytes(benchmark::State& state) {
    const size_t request = kFrameBytes + kTokenBytes, reply = kFrameBytes + 4;
    RawPeer peer(reply);
    std::vector<uint8_t> out(request), in(reply);
    for (auto _ : state) {
        send(peer.fd, out.data(), out.size(), 0);
        recv(peer.fd, in.data(), in.size(), 0);
    }
}
BENCHMARK(BM_RawPingPongSameBytes)->UseRealTime();

void BM_Oneway100k(benchmark::State& state) {
    std::shared_ptr<ITestNdk> remote = setup().remote;
    for (auto _ : state) {
        int64_t before = 0, after = 0;
        remote->sunk(&before);
        for (int i = 0; i < 100000; ++i) remote->sink(i);
        do {
            remote->sunk(&after);
        } while (after < before + 100000);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Oneway100k)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RawSends100kSameBytes(benchmark::State& state) {
    RawPeer peer(0);
    std::vector<uint8_t> out(kFrameBytes + kTokenBytes + 8);
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i) send(peer.fd, out.data(), out.size(), 0);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_RawSends100kSameBytes)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_IntArray96KThereAndBack(benchmark::State& state) {
    std::shared_ptr<ITestNdk> remote = setup().remote;
    std::vector<int32_t> values(kArrayBytes / 4, 3), back;
    for (auto _ : state) {
        if (!remote->echoInts(values, &back).isOk()) state.SkipWithError("call failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kArrayBytes * 2));
}
BENCHMARK(BM_IntArray96KThereAndBack)->UseRealTime();

// The runtime's own share: the same call on a binder of this process (no
// transport), through a proxy so the parcels are written and read.
void BM_IntArray96KInProcess(benchmark::State& state) {
    auto service = ndk::SharedRefBase::make<aidl::binder_ndk::test::TestNdkService>();
    auto proxy = ndk::SharedRefBase::make<aidl::binder_ndk::test::BpTestNdk>(service->asBinder());
    std::vector<int32_t> values(kArrayBytes / 4, 3), back;
    for (auto _ : state) {
        if (!proxy->echoInts(values, &back).isOk()) state.SkipWithError("call failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kArrayBytes * 2));
}
BENCHMARK(BM_IntArray96KInProcess)->UseRealTime();

void BM_Raw96KThereAndBack(benchmark::State& state) {
    const size_t bytes = kFrameBytes + kTokenBytes + 4 + kArrayBytes;
    RawPeer peer(bytes);
    std::vector<uint8_t> out(bytes), in(bytes);
    for (auto _ : state) {
        send(peer.fd, out.data(), out.size(), 0);
        recv(peer.fd, in.data(), in.size(), 0);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kArrayBytes * 2));
}
BENCHMARK(BM_Raw96KThereAndBack)->UseRealTime();

}  // namespace
