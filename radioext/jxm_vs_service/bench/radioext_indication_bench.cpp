// Indications from the simulated modem through the client, each beside its
// raw peer in the same run:
// - an extended log indication of 4096 bytes into its file, beside a raw
//   SOCK_SEQPACKET receive of the same frame on another thread plus open,
//   append and close of the same bytes on the same file system;
// - a coexistence indication to the channel-avoidance server in another
//   process, beside a raw relay of the same bytes over two sockets (another
//   thread, then another process writing the same line).
// Each waits for the end through inotify: the file closed after writing, or
// the server's file written.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <hardware/vantor/bluetooth/bt_channel_avoidance/1.0/IBTChannelAvoidance.h>
#include <hidl/testing/process_helpers.h>
#include <jxm/frame.h>
#include <platform/host/sys_path.h>
#include <poll.h>
#include <servicemanager/testing/ServiceManagerFixture.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SimModem.h"
#include "jxm_vs_client.h"
#include "jxm_vs_service.h"

namespace {

using namespace ::vendor::vantor::radioext::V1_0::implementation;
using ::hardware::vantor::bluetooth::bt_channel_avoidance::V1_0::IBTChannelAvoidance;
using sim::modem::Bytes;
using sim::modem::Tlv;

constexpr size_t kLogBytes = 4096;
constexpr off_t kRotateAbove = 1048576;

void Quiet(const __android_logger_data*, const char*) {}

// Counts inotify events of `mask` on one path; Wait() takes one (at most 5 s).
class Watch {
  public:
    Watch(const std::string& path, uint32_t mask) : fd_(inotify_init1(IN_CLOEXEC)), mask_(mask) {
        inotify_add_watch(fd_, path.c_str(), mask);
    }
    ~Watch() { close(fd_); }
    bool Wait() {
        while (pending_ == 0) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 5000) != 1) return false;
            alignas(inotify_event) char buffer[4096];
            ssize_t n = read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & mask_) ++pending_;
                at += static_cast<ssize_t>(sizeof *event + event->len);
            }
        }
        --pending_;
        return true;
    }

  private:
    int fd_;
    uint32_t mask_;
    size_t pending_ = 0;
};

// The modem, the connected client, a private service manager and the
// channel-avoidance server, set up once and stopped at exit.
struct Setup {
    Setup() {
        char dir[] = "/tmp/radioext-indication-bench-XXXXXX";
        root = mkdtemp(dir);
        setenv("WV_JXM_SOCKET_DIR", root.c_str(), 1);
        platform::host::SetSysRootForTesting(root);
        log_dir = root;
        for (const char* part : {"/data", "/vendor", "/radio", "/extended_logs"}) {
            log_dir += part;
            mkdir(log_dir.c_str(), 0755);
        }
        masks = root + "/masks";
        close(open(masks.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        modem = std::make_unique<sim::modem::SimModem>(root);
        manager = std::make_unique<transport::testing::ServiceManagerFixture>();
        server = std::make_unique<hidl_test::ChildProcess>(CHANNEL_AVOIDANCE_SERVER_PATH,
                                                           std::vector<std::string>{masks});
        if (!modem->Start() || !manager->ok()) return;
        __android_log_set_logger(Quiet);
        jxm_vs_initialize_jxm_vendor_service();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline &&
               (jxm_vs_current_client() == nullptr ||
                IBTChannelAvoidance::tryGetService("default") == nullptr ||
                !modem->WaitForConnection())) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ok = jxm_vs_current_client() != nullptr && modem->Connections() > 0 &&
             IBTChannelAvoidance::tryGetService("default") != nullptr;
        jxm_vs_handle_coex_info(nullptr, ::vendor::vantor::radioext::V1_1::State::ON);
    }
    bool ok = false;
    std::string root, log_dir, masks;
    std::unique_ptr<sim::modem::SimModem> modem;
    std::unique_ptr<transport::testing::ServiceManagerFixture> manager;
    std::unique_ptr<hidl_test::ChildProcess> server;
};

Setup& setup() {
    static Setup* s = new Setup();  // lives to exit, as the client does
    return *s;
}

Bytes ExtendedLogBody() {
    Bytes name(16, 0), data(kLogBytes, 'd'), length = {0x00, 0x10, 0x00, 0x00};
    memcpy(name.data(), "bench", 5);
    return sim::modem::JoinTlvs({Tlv{0x01, name}, Tlv{0x02, data}, Tlv{0x03, length}});
}

Bytes CoexBody() { return sim::modem::JoinTlvs({Tlv{0x01, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}}); }

void BM_ExtendedLogIndicationIntoFile(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ok) {
        state.SkipWithError("no connection");
        return;
    }
    Watch closed(s.log_dir, IN_CLOSE_WRITE);
    const Bytes body = ExtendedLogBody();
    for (auto _ : state) {
        if (!s.modem->PushIndication(JXM_LOGGING_EXTENDED_MSG_IND_V01, body) || !closed.Wait()) {
            state.SkipWithError("indication not written");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kLogBytes));
}
BENCHMARK(BM_ExtendedLogIndicationIntoFile)->UseRealTime();

// The same frame received on another thread, whose data is appended to a
// file in the same directory (rotated above the same size).
void BM_RawReceiveAndAppendOfTheSameBytes(benchmark::State& state) {
    Setup& s = setup();
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) {
        state.SkipWithError("socketpair");
        return;
    }
    const Bytes body = ExtendedLogBody();
    const Bytes frame = jxm::BuildFrame(JXM_IDL_INDICATION, 0, JXM_LOGGING_EXTENDED_MSG_IND_V01,
                                        body.data(), body.size());
    const std::string file = s.log_dir + "/raw.txt", old = file + ".old";
    const size_t data_at = jxm::kFrameHeaderSize + 3 + 16 + 3;  // after the name TLV
    Watch closed(s.log_dir, IN_CLOSE_WRITE);
    std::thread receiver([&] {
        std::vector<uint8_t> in(jxm::kMaxFrameSize);
        while (recv(pair[1], in.data(), in.size(), 0) > 0) {
            struct stat st;
            if (stat(file.c_str(), &st) == 0 && st.st_size > kRotateAbove) {
                remove(old.c_str());
                rename(file.c_str(), old.c_str());
            }
            int fd = open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0664);
            (void)!write(fd, in.data() + data_at, kLogBytes);
            close(fd);
        }
    });
    for (auto _ : state) {
        send(pair[0], frame.data(), frame.size(), 0);
        if (!closed.Wait()) {
            state.SkipWithError("not written");
            break;
        }
    }
    shutdown(pair[0], SHUT_RDWR);
    receiver.join();
    close(pair[0]);
    close(pair[1]);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kLogBytes));
}
BENCHMARK(BM_RawReceiveAndAppendOfTheSameBytes)->UseRealTime();

void BM_CoexIndicationToChannelAvoidanceServer(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ok) {
        state.SkipWithError("no connection");
        return;
    }
    Watch written(s.masks, IN_MODIFY);
    const Bytes body = CoexBody();
    for (auto _ : state) {
        if (!s.modem->PushIndication(JXM_COEX_CHANNL_IND_V01, body) || !written.Wait()) {
            state.SkipWithError("mask not received");
            break;
        }
    }
}
BENCHMARK(BM_CoexIndicationToChannelAvoidanceServer)->UseRealTime();

// The same frame to a relay thread, which sends its 10 bytes to another
// process over a second socket; that process appends the same line of hex
// bytes to its file.
void BM_RawRelayOfTheSameBytesOverTwoSockets(benchmark::State& state) {
    Setup& s = setup();
    int first[2], second[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, first) != 0 ||
        socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, second) != 0) {
        state.SkipWithError("socketpair");
        return;
    }
    const std::string file = s.root + "/raw-masks";
    int out = open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    Watch written(file, IN_MODIFY);
    pid_t child = fork();  // allocates nothing after this
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        uint8_t map[10];
        char line[21];
        while (recv(second[1], map, sizeof map, 0) == static_cast<ssize_t>(sizeof map)) {
            for (size_t i = 0; i < sizeof map; ++i) {
                line[2 * i] = "0123456789abcdef"[map[i] >> 4];
                line[2 * i + 1] = "0123456789abcdef"[map[i] & 15];
            }
            line[20] = '\n';
            (void)!write(out, line, sizeof line);
        }
        _exit(0);
    }
    close(second[1]);
    close(out);
    const Bytes body = CoexBody();
    const Bytes frame =
        jxm::BuildFrame(JXM_IDL_INDICATION, 0, JXM_COEX_CHANNL_IND_V01, body.data(), body.size());
    std::thread relay([&] {
        std::vector<uint8_t> in(jxm::kMaxFrameSize);
        while (recv(first[1], in.data(), in.size(), 0) > 0) {
            send(second[0], in.data() + jxm::kFrameHeaderSize + 3, 10, 0);
        }
    });
    for (auto _ : state) {
        send(first[0], frame.data(), frame.size(), 0);
        if (!written.Wait()) {
            state.SkipWithError("not written");
            break;
        }
    }
    shutdown(first[0], SHUT_RDWR);
    relay.join();
    close(first[0]);
    close(first[1]);
    close(second[0]);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}
BENCHMARK(BM_RawRelayOfTheSameBytesOverTwoSockets)->UseRealTime();

}  // namespace
