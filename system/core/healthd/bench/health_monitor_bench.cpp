// The battery monitor's update on a tmpfs tree (one battery, three chargers)
// beside a plain open/read/close of the same files; and a uevent reaching
// ScheduleBatteryUpdate through the health loop beside a bare epoll
// ping-pong over a socketpair.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "health/HealthLoop.h"
#include "healthd/BatteryMonitor.h"
#include "healthd_testing/power_supply_tree.h"
#include "platform/host/klog_capture.h"
#include "platform/host/uevent_testing.h"

namespace {

using healthd_testing::PowerSupplyTree;

// Names and files here must stay in step with UpdateFiles, which lists the same supplies again by
// hand.
void BuildTree(PowerSupplyTree& tree) {
    tree.Add("battery",
             {{"type", "Battery"}, {"status", "Charging"}, {"health", "Good"}, {"present", "1"},
              {"capacity", "73"}, {"voltage_now", "3987654"}, {"charge_full", "300000"},
              {"current_now", "-120000"}, {"cycle_count", "17"}, {"capacity_level", "Normal"},
              {"time_to_full_now", "1200"}, {"charge_full_design", "310000"},
              {"current_avg", "-110000"}, {"charge_counter", "219000"}, {"temp", "250"},
              {"technology", "Li-ion"}, {"state_of_health", "97"}, {"health_status", "0"},
              {"manufacturing_date", "1600000000"}, {"first_usage_date", "1600000001"},
              {"charging_state", "1"}, {"charging_policy", "1"}});
    for (const char* name : {"ac", "usb", "wireless"}) {
        tree.Add(name, {{"type", std::string(name) == "ac"    ? "Mains"
                                 : std::string(name) == "usb" ? "USB"
                                                              : "Wireless"},
                        {"online", "1"},
                        {"current_max", "1500000"},
                        {"voltage_max", "5000000"}});
    }
}

// Every file of the tree except "type" of the battery: what one update reads.
std::vector<std::string> UpdateFiles(const PowerSupplyTree& tree) {
    // 21 battery files plus four for each of the three chargers make 33.
    std::vector<std::string> files;
    for (const char* f :
         {"status", "health", "present", "capacity", "voltage_now", "charge_full", "current_now",
          "cycle_count", "capacity_level", "time_to_full_now", "charge_full_design", "current_avg",
          "charge_counter", "temp", "technology", "state_of_health", "health_status",
          "manufacturing_date", "first_usage_date", "charging_state", "charging_policy"}) {
        files.push_back(tree.File("battery", f));
    }
    for (const char* name : {"ac", "usb", "wireless"}) {
        for (const char* f : {"online", "type", "current_max", "voltage_max"}) {
            files.push_back(tree.File(name, f));
        }
    }
    return files;
}

void BM_UpdateValues(benchmark::State& state) {
    PowerSupplyTree tree("/dev/shm");
    BuildTree(tree);
    // config is declared before monitor, so it is destroyed after it, and the pointer given to
    // init stays valid for the monitor's whole life.
    healthd_config config;
    InitHealthdConfig(&config);
    android::BatteryMonitor monitor;
    // Created before init, so the capture covers both the setup and the timed loop.
    platform::host::KlogCapture quiet;
    monitor.init(&config);
    for (auto _ : state) {
        monitor.updateValues();
        benchmark::DoNotOptimize(monitor.getHealthInfo().batteryLevel);
    }
    // This is the length of the hand-written list, not a count of reads the monitor made.
    state.counters["files"] = static_cast<double>(UpdateFiles(tree).size());
}
BENCHMARK(BM_UpdateValues);

// The peer: the same files, each opened, read once and closed.
void BM_PlainReadLoop(benchmark::State& state) {
    PowerSupplyTree tree("/dev/shm");
    BuildTree(tree);
    // The paths are built outside the timed loop, which leaves only the system calls and the walk
    // over the list to measure.
    const std::vector<std::string> files = UpdateFiles(tree);
    char buf[128];
    for (auto _ : state) {
        for (const std::string& path : files) {
            int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            benchmark::DoNotOptimize(read(fd, buf, sizeof(buf)));
            close(fd);
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_PlainReadLoop);

// The fields are separated by NUL bytes, so the length must come from sizeof; strlen would stop
// after the 24 characters of the first field. sizeof - 1 drops the literal's implicit terminator
// but keeps the explicit one, giving 84 bytes.
const char kUevent[] =
    "change@/power_supply/usb\0ACTION=change\0SUBSYSTEM=power_supply\0POWER_SUPPLY_ONLINE=1\0";

// A loop whose battery update answers on a socket.
class AckLoop : public android::hardware::health::HealthLoop {
  public:
    explicit AckLoop(int ack) : ack_(ack) {}

  protected:
    void Init(healthd_config*) override {}
    void Heartbeat() override {}
    int PrepareToWait() override { return -1; }
    // Sends one byte for each update after the first. The benchmark waits for exactly one answer
    // per uevent, so an answer to the start-up update would put every later round one ahead.
    void ScheduleBatteryUpdate() override {
        if (started_) {
            char c = 1;
            benchmark::DoNotOptimize(send(ack_, &c, 1, 0));
        }
        started_ = true;  // the first pass's update is not a uevent's
    }

  private:
    int ack_;
    bool started_ = false;
};

// The benchmark library may call this function several times while it settles on an iteration
// count, so the descriptors are static and later calls reuse the running loop.
void BM_UeventToBatteryUpdate(benchmark::State& state) {
    // Set up once: a loop lives as long as the process.
    static int kernel = -1, ack = -1;
    if (kernel < 0) {
        int uevent[2], acks[2];
        // SOCK_SEQPACKET keeps message boundaries, so each uevent arrives whole and apart from the
        // next, as it would from a netlink socket.
        socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, uevent);
        socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, acks);
        // The loop's end must be registered before the thread calls StartLoop. The other end stays
        // here and plays the kernel.
        platform::host::SetNextUeventSocketForTesting(uevent[0]);
        kernel = uevent[1];
        ack = acks[0];
        // The loop is never deleted, because the detached thread goes on using it after this
        // function returns.
        auto* loop = new AckLoop(acks[1]);
        std::thread([loop] { loop->StartLoop(); }).detach();
    }
    static const std::string message(kUevent, sizeof(kUevent) - 1);
    char c;
    for (auto _ : state) {
        send(kernel, message.data(), message.size(), 0);
        benchmark::DoNotOptimize(recv(ack, &c, 1, 0));
    }
}
// The work happens on the loop's thread while this one blocks in recv, so this thread's CPU time
// would miss most of the round trip.
BENCHMARK(BM_UeventToBatteryUpdate)->UseRealTime();

// The peer: a thread waiting in epoll on a socketpair answers each message.
void BM_EpollPingPong(benchmark::State& state) {
    int ping[2], pong[2];
    socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ping);
    socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pong);
    // The lambda uses ping and pong by reference, so the thread has to be joined before this
    // function returns.
    std::thread peer([&] {
        int ep = epoll_create1(EPOLL_CLOEXEC);
        epoll_event ev{};
        ev.events = EPOLLIN;
        epoll_ctl(ep, EPOLL_CTL_ADD, ping[0], &ev);
        char buf[2048];
        while (true) {
            epoll_event out;
            // An interrupted wait returns -1 and is simply tried again.
            if (epoll_wait(ep, &out, 1, -1) != 1) continue;
            ssize_t n = recv(ping[0], buf, sizeof(buf), 0);
            if (n <= 0) break;
            char c = 1;
            send(pong[1], &c, 1, 0);
        }
        close(ep);
    });
    // The same 84 bytes in length as the uevent, so both benchmarks move equal messages; the
    // content is never looked at.
    static const std::string message(sizeof(kUevent) - 1, 'x');
    char c;
    for (auto _ : state) {
        send(ping[1], message.data(), message.size(), 0);
        benchmark::DoNotOptimize(recv(pong[0], &c, 1, 0));
    }
    // Closing this end makes the peer's recv return 0, which ends its loop. It must come before
    // join, which would otherwise wait forever. The peer still uses ping[0] and pong[1] until
    // then, so those are closed only after the join.
    close(ping[1]);
    peer.join();
    for (int fd : {ping[0], pong[0], pong[1]}) close(fd);
}
BENCHMARK(BM_EpollPingPong)->UseRealTime();

}  // namespace
