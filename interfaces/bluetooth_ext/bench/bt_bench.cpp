// Calls across processes beside raw SOCK_SEQPACKET transfers of the same
// bytes between two processes: 100,000 oneway setBluetoothTxPowerCap calls
// (their order checked by the server) beside as many plain sends, and
// setBluetoothCmdPacket with 256 bytes beside a ping-pong of its request and
// reply sizes.

#include <android/binder_manager.h>
#include <benchmark/benchmark.h>
#include <hidl/testing/process_helpers.h>
#include <sys/socket.h>

#include <fstream>

#include "binder_ndk/testing/TransactionRecorder.h"
#include "bt_testing.h"

namespace {

using namespace bt_test;
using binder_ndk::testing::requestBytesOf;

// Bytes the transport puts on the wire around a parcel (its frame header).
constexpr size_t kFrameBytes = 40;
constexpr int kOnewayCalls = 100000;

struct Setup {
    Setup()
        : manager(new transport::testing::ServiceManagerFixture()),
          instance("bench-" + std::to_string(getpid())),
          logPath("/tmp/bluetooth_ext_bench-" + std::to_string(getpid()) + ".log"),
          server(new hidl_test::ChildProcess(TEST_SERVER_PATH, {instance, logPath, "--tally"})) {
        sar = IBluetoothSar::fromBinder(get(IBluetoothSar::descriptor));
        ext = IBluetoothExt::fromBinder(get(IBluetoothExt::descriptor));
        finder = IBluetoothFinder::fromBinder(get(IBluetoothFinder::descriptor));
        // The server and the manager must not outlive the benchmark (they
        // would hold its output open).
        atexit([] {
            delete instance_->server;
            delete instance_->manager;
            std::remove(instance_->logPath.c_str());
        });
    }
    SpAIBinder get(const char* descriptor) const {
        const std::string name = std::string(descriptor) + "/" + instance;
        return SpAIBinder(AServiceManager_getService(name.c_str()));
    }
    // What the server has counted, through a two-way call.
    std::string tally() const {
        if (!finder->setPoweredOffMode(true).isOk()) return "";
        std::ifstream in(logPath);
        std::string line, last;
        while (std::getline(in, line)) last = line;
        return last;
    }

    transport::testing::ServiceManagerFixture* manager;
    std::string instance;
    std::string logPath;
    hidl_test::ChildProcess* server;
    std::shared_ptr<IBluetoothSar> sar;
    std::shared_ptr<IBluetoothExt> ext;
    std::shared_ptr<IBluetoothFinder> finder;
    static Setup* instance_;
};
Setup* Setup::instance_ = nullptr;

Setup& setup() {
    if (Setup::instance_ == nullptr) Setup::instance_ = new Setup();
    return *Setup::instance_;
}

// A child that answers every record with one of `answerBytes` (0: none).
struct RawPeer {
    explicit RawPeer(size_t answerBytes) {
        int sv[2];
        socketpair(AF_UNIX, SOCK_SEQPACKET, 0, sv);
        pid = fork();
        if (pid == 0) {
            close(sv[0]);
            std::vector<uint8_t> buffer(64 * 1024), answer(answerBytes + 1);
            for (;;) {
                if (recv(sv[1], buffer.data(), buffer.size(), 0) <= 0) _exit(0);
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

void BM_Oneway100kSetBluetoothTxPowerCap(benchmark::State& state) {
    Setup& s = setup();
    const std::string before = s.tally();
    const size_t at = before.find("tally ");
    if (at == std::string::npos) {
        state.SkipWithError("no tally from the server");
        return;
    }
    int64_t total = std::stoll(before.substr(at + 6));
    for (auto _ : state) {
        for (int i = 0; i < kOnewayCalls; ++i) {
            s.sar->setBluetoothTxPowerCap(int8_t(total + i));
        }
        total += kOnewayCalls;
        const std::string expected = "tally " + std::to_string(total) + " in order";
        std::string seen;
        const bool arrived = hidl_test::waitFor([&] {
            seen = s.tally();
            return seen.find("tally " + std::to_string(total) + " ") != std::string::npos;
        });
        if (!arrived || seen.find(expected) == std::string::npos) {
            state.SkipWithError(("server saw: " + seen).c_str());
        }
    }
    state.SetItemsProcessed(state.iterations() * kOnewayCalls);
}
BENCHMARK(BM_Oneway100kSetBluetoothTxPowerCap)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_RawSends100kSameBytes(benchmark::State& state) {
    Setup& s = setup();
    const size_t bytes = kFrameBytes + requestBytesOf([&] { s.sar->setBluetoothTxPowerCap(0); });
    // The call above is counted too; the next run's tally starts from it.
    RawPeer peer(0);
    std::vector<uint8_t> out(bytes);
    for (auto _ : state) {
        for (int i = 0; i < kOnewayCalls; ++i) send(peer.fd, out.data(), out.size(), 0);
    }
    state.SetItemsProcessed(state.iterations() * kOnewayCalls);
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_RawSends100kSameBytes)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SetBluetoothCmdPacket256(benchmark::State& state) {
    Setup& s = setup();
    const std::vector<uint8_t> packet(256, 0x5a);
    for (auto _ : state) {
        bool taken = false;
        if (!s.ext->setBluetoothCmdPacket(u'a', packet, &taken).isOk() || !taken) {
            state.SkipWithError("call failed");
        }
    }
}
BENCHMARK(BM_SetBluetoothCmdPacket256)->UseRealTime();

void BM_RawPingPongSameBytes(benchmark::State& state) {
    Setup& s = setup();
    const std::vector<uint8_t> packet(256, 0x5a);
    bool taken = false;
    const size_t request =
        kFrameBytes + requestBytesOf([&] { s.ext->setBluetoothCmdPacket(u'a', packet, &taken); });
    const size_t reply = kFrameBytes + 8;  // status header and the boolean
    RawPeer peer(reply);
    std::vector<uint8_t> out(request), in(reply);
    for (auto _ : state) {
        send(peer.fd, out.data(), out.size(), 0);
        recv(peer.fd, in.data(), in.size(), 0);
    }
    state.counters["bytes"] = double(request);
}
BENCHMARK(BM_RawPingPongSameBytes)->UseRealTime();

}  // namespace
