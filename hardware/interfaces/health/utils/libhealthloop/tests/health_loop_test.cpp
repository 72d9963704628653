// The health loop with injected uevents and a scripted wait: which passes
// update the battery, how the wake alarm and the awake poll interval follow
// the charger, the timeout the user's wish gives, and how the loop ends.
// Loops are never destroyed (that is fatal): tests keep them reachable, or
// run them in child processes.

#include <gtest/gtest.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <cutils/klog.h>

#include "health/HealthLoop.h"
#include "platform/host/klog_capture.h"
#include "platform/host/uevent_testing.h"

namespace android::hardware::health {
namespace {

class TestLoop : public HealthLoop {
  public:
    // One step per wait: it may act, then returns what the wait returns.
    using Step = std::function<int(TestLoop*, int epfd, epoll_event* events, int max)>;

    explicit TestLoop(std::deque<Step> steps = {}) : steps_(std::move(steps)) {
        SetEpollWaitForTesting([this](int epfd, epoll_event* events, int max, int timeout) {
            timeouts.push_back(timeout);
            if (steps_.empty()) return Fail(EBADF);
            Step step = std::move(steps_.front());
            steps_.pop_front();
            return step(this, epfd, events, max);
        });
    }
    // Pending events, without waiting.
    static int Poll(TestLoop*, int epfd, epoll_event* events, int max) {
        return epoll_wait(epfd, events, max, 0);
    }
    static int Fail(int error) {
        errno = error;
        return -1;
    }

    using HealthLoop::awake_poll_interval;
    using HealthLoop::epoll_fd;
    using HealthLoop::wakealarm_fd;
    using HealthLoop::wakealarm_wake_interval;

    std::function<void(healthd_config*)> on_init;
    int prepare = -1;
    bool charger_online = false;
    int updates = 0;
    int heartbeats = 0;
    std::vector<int> timeouts;

  protected:
    void Init(healthd_config* config) override {
        if (on_init) on_init(config);
    }
    void Heartbeat() override { ++heartbeats; }
    int PrepareToWait() override { return prepare; }
    void ScheduleBatteryUpdate() override {
        ++updates;
        AdjustWakealarmPeriods(charger_online);
    }

  private:
    std::deque<Step> steps_;
};

// Loops stay reachable for the life of the test program.
TestLoop* Keep(TestLoop* loop) {
    static auto* loops = new std::vector<TestLoop*>;
    loops->push_back(loop);
    return loop;
}

// The device's configuration: a charger polls every 120 s, none sets no alarm.
void DeviceConfig(healthd_config* config) {
    config->fastPollSeconds = 120;
    config->slowPollSeconds = -1;
}

// One end of a socketpair stands in for the kernel's uevent socket.
struct UeventPeer {
    int fds[2] = {-1, -1};
    UeventPeer() {
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds), 0);
        platform::host::SetNextUeventSocketForTesting(fds[0]);
    }
    ~UeventPeer() { close(fds[1]); }
    void Send(const std::string& message) const {
        EXPECT_EQ(send(fds[1], message.data(), message.size(), 0),
                  static_cast<ssize_t>(message.size()));
    }
};

// Sends `message`, then hands the pending events over.
TestLoop::Step SendThenPoll(const UeventPeer& peer, std::string message) {
    return [&peer, message](TestLoop* loop, int epfd, epoll_event* events, int max) {
        peer.Send(message);
        return TestLoop::Poll(loop, epfd, events, max);
    };
}

bool HaveWakeAlarm() {
    int fd = timerfd_create(CLOCK_BOOTTIME_ALARM, TFD_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

TEST(HealthLoopTest, UeventsUpdateOnlyForPowerSupplies) {
    const std::string ps("SUBSYSTEM=power_supply\0", 23);
    struct Case {
        const char* what;
        std::string message;
        int updates;  // caused by the message
    } cases[] = {
        {"none", std::string("ACTION=change\0SUBSYSTEM=net\0", 28), 0},
        {"one", std::string("ACTION=change\0", 14) + ps + "POWER_SUPPLY_NAME=usb", 1},
        {"two", ps + ps, 1},
        {"a prefix only", std::string("SUBSYSTEM=power_supply_x\0", 25), 0},
        {"2048 bytes", ps + std::string(2048 - ps.size(), 'x'), 0},
        {"more than 2048 bytes", ps + std::string(4000, 'x'), 0},
        // The last string has no terminator; the loop ends it itself.
        {"2047 bytes, unterminated",
         std::string("ACTION=change\0", 14) + std::string(2010, 'x') + std::string(1, '\0') +
             "SUBSYSTEM=power_supply",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "2047 bytes, unterminated") {
            ASSERT_EQ(c.message.size(), 2047u);
            ASSERT_NE(c.message.back(), '\0');
        }
        UeventPeer peer;
        platform::host::KlogCapture klog;
        TestLoop* loop = Keep(new TestLoop({SendThenPoll(peer, c.message)}));
        EXPECT_EQ(loop->StartLoop(), 3);
        EXPECT_EQ(loop->updates, 1 + c.updates);  // the first pass always updates
    }
}

TEST(HealthLoopTest, PlugAndUnplugFlipTheAlarmAndTheAwakeInterval) {
    if (!HaveWakeAlarm()) GTEST_SKIP() << "needs CAP_WAKE_ALARM for a CLOCK_BOOTTIME_ALARM timer";
    UeventPeer peer;
    const std::string event("ACTION=change\0SUBSYSTEM=power_supply\0", 37);
    auto expectTimer = [](TestLoop* loop, int seconds) {
        itimerspec spec{};
        ASSERT_EQ(timerfd_gettime(loop->wakealarm_fd(), &spec), 0);
        // The period tells armed from disarmed: a disarmed alarm timer still
        // reports the remaining time of its cancelled expiry (kernel behaviour).
        EXPECT_EQ(spec.it_interval.tv_sec, seconds);
        EXPECT_EQ(spec.it_interval.tv_nsec, 0);
        if (seconds > 0) {
            EXPECT_GT(spec.it_value.tv_sec + spec.it_value.tv_nsec, 0);
            EXPECT_LE(spec.it_value.tv_sec, seconds);
        }
    };
    TestLoop* loop = nullptr;
    loop = Keep(new TestLoop({
        [&](TestLoop* l, int epfd, epoll_event* ev, int max) {
            // After the first update, unplugged: no alarm, polled every 120 s awake.
            expectTimer(l, 0);
            EXPECT_EQ(l->awake_poll_interval(), 120000);
            EXPECT_EQ(l->wakealarm_wake_interval(), -1);
            l->charger_online = true;
            return SendThenPoll(peer, event)(l, epfd, ev, max);
        },
        [&](TestLoop* l, int epfd, epoll_event* ev, int max) {
            expectTimer(l, 120);
            EXPECT_EQ(l->awake_poll_interval(), -1);
            l->charger_online = false;
            return SendThenPoll(peer, event)(l, epfd, ev, max);
        },
        [&](TestLoop* l, int, epoll_event*, int) {
            expectTimer(l, 0);
            EXPECT_EQ(l->awake_poll_interval(), 120000);
            return TestLoop::Fail(EBADF);
        },
    }));
    loop->on_init = DeviceConfig;
    EXPECT_EQ(loop->StartLoop(), 3);
    EXPECT_EQ(loop->updates, 3);
    // The wait follows the awake interval of the pass before.
    EXPECT_EQ(loop->timeouts, (std::vector<int>{-1, -1, 120000}));
}

TEST(HealthLoopTest, AdjustWithoutAlarmStillSetsTheAwakeInterval) {
    struct Case {
        int fast, slow;
        bool online;
        int awake;
    } cases[] = {
        {120, -1, false, 120000}, {120, -1, true, -1}, {60, 600, false, 60000},
        {60, 60, false, -1},      {-1, 600, false, -1},
    };
    for (const Case& c : cases) {
        TestLoop* loop = Keep(new TestLoop());
        loop->on_init = [c](healthd_config* config) {
            config->fastPollSeconds = c.fast;
            config->slowPollSeconds = c.slow;
        };
        loop->charger_online = c.online;
        EXPECT_EQ(loop->StartLoop(), 3);
        EXPECT_EQ(loop->awake_poll_interval(), c.awake) << c.fast << "/" << c.slow;
    }
}

TEST(HealthLoopTest, PrepareToWaitShortensTheWaitOnly) {
    for (auto [wish, wait] : {std::pair{500, 500}, {0, 120000}, {-1, 120000}, {200000, 120000}}) {
        TestLoop* loop = Keep(new TestLoop({TestLoop::Poll}));
        loop->on_init = DeviceConfig;
        loop->prepare = wish;
        EXPECT_EQ(loop->StartLoop(), 3);
        ASSERT_EQ(loop->timeouts.size(), 2u);
        EXPECT_EQ(loop->timeouts[1], wait) << wish;  // the first pass had no awake interval
        EXPECT_EQ(loop->heartbeats, 2);
    }
    // With no awake interval the wish stands, even 0 and -1.
    for (int wish : {0, -1, 700}) {
        TestLoop* loop = Keep(new TestLoop());
        loop->prepare = wish;
        EXPECT_EQ(loop->StartLoop(), 3);
        EXPECT_EQ(loop->timeouts, std::vector<int>{wish});
    }
}

TEST(HealthLoopTest, TimeoutsUpdateOnTheNextPassSignalsDoNot) {
    TestLoop* loop = Keep(new TestLoop({
        [](TestLoop*, int, epoll_event*, int) { return TestLoop::Fail(EINTR); },
        [](TestLoop* l, int, epoll_event*, int) {
            EXPECT_EQ(l->updates, 1);  // no update after the signal
            return 0;                  // a timeout
        },
        [](TestLoop* l, int, epoll_event*, int) {
            EXPECT_EQ(l->updates, 2);  // the timeout's update
            return TestLoop::Fail(EBADF);
        },
    }));
    platform::host::KlogCapture klog;
    EXPECT_EQ(loop->StartLoop(), 3);
    EXPECT_EQ(loop->updates, 2);
    const std::string log = klog.Joined();
    EXPECT_NE(log.find("<3>HealthLoop: healthd_mainloop: epoll_wait failed\n"
                       "<3>HealthLoop: Main loop terminated, exiting\n"),
              std::string::npos)
        << log;
}

TEST(HealthLoopTest, RegisteredDescriptorsReachTheirHandlers) {
    int fd = eventfd(1, EFD_CLOEXEC);
    ASSERT_GE(fd, 0);
    uint32_t seen = 0;
    TestLoop* loop = Keep(new TestLoop({TestLoop::Poll}));
    loop->on_init = [&](healthd_config*) {
        EXPECT_EQ(loop->RegisterEvent(
                      fd, [&](HealthLoop* l, uint32_t events) {
                          EXPECT_EQ(l, loop);
                          seen = events;
                      },
                      HealthLoop::EVENT_NO_WAKEUP_FD),
                  0);
        // A descriptor epoll refuses: -1 and the error line.
        platform::host::KlogCapture klog;
        EXPECT_EQ(loop->RegisterEvent(-1, [](HealthLoop*, uint32_t) {},
                                      HealthLoop::EVENT_WAKEUP_FD),
                  -1);
        EXPECT_EQ(klog.Joined(), "<3>HealthLoop: epoll_ctl failed; errno=9\n");
    };
    EXPECT_EQ(loop->StartLoop(), 3);
    EXPECT_EQ(seen, static_cast<uint32_t>(EPOLLIN));
    EXPECT_EQ(loop->updates, 1);  // the handler decides; the loop does not update for it
    close(fd);
}

TEST(HealthLoopTest, StartSetsTheKernelLogLevel) {
    klog_set_level(7);
    TestLoop* loop = Keep(new TestLoop());
    EXPECT_EQ(loop->StartLoop(), 3);
    EXPECT_EQ(platform::host::KlogLevel(), 6);
}

// Runs `body` in a forked child with the kernel log captured; returns the
// child's exit status and what it logged.
std::pair<int, std::string> InChild(const std::function<int()>& body) {
    int out[2];
    if (pipe(out) != 0) return {-1, ""};
    pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        int status;
        std::string log;
        {
            platform::host::KlogCapture klog;
            status = body();
            log = klog.Joined();
        }
        if (write(out[1], log.data(), log.size()) < 0) _exit(100);
        _exit(status);
    }
    close(out[1]);
    std::string log;
    char buf[512];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof(buf))) > 0) log.append(buf, n);
    close(out[0]);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    return {WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1, log};
}

TEST(HealthLoopTest, NoEpollSetReturnsTwo) {
    auto [status, log] = InChild([] {
        TestLoop* loop = new TestLoop();
        rlimit none{0, 0};
        setrlimit(RLIMIT_NOFILE, &none);  // no descriptor can be made
        return loop->StartLoop();
    });
    EXPECT_EQ(status, 2);
    EXPECT_EQ(log,
              "<3>HealthLoop: epoll_create1 failed; errno=24\n"
              "<3>HealthLoop: Initialization failed, exiting\n");
}

TEST(HealthLoopTest, AHandlerThatBreaksTheEpollSetEndsTheLoopWithThree) {
    auto [status, log] = InChild([] {
        // The real wait: the handler's descriptor is ready at once.
        struct RealLoop : TestLoop {
            RealLoop() { SetEpollWaitForTesting(nullptr); }
        };
        auto* loop = new RealLoop;
        int fd = eventfd(1, EFD_CLOEXEC);
        loop->on_init = [loop, fd](healthd_config*) {
            loop->RegisterEvent(
                fd, [loop](HealthLoop*, uint32_t) { close(loop->epoll_fd()); },
                HealthLoop::EVENT_NO_WAKEUP_FD);
        };
        return loop->StartLoop();
    });
    EXPECT_EQ(status, 3);
    EXPECT_NE(log.find("<3>HealthLoop: healthd_mainloop: epoll_wait failed\n"
                       "<3>HealthLoop: Main loop terminated, exiting\n"),
              std::string::npos)
        << log;
}

TEST(HealthLoopDeathTest, RegistrationAfterStartAndDestructionAreFatal) {
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(
        {
            TestLoop* loop = new TestLoop({[](TestLoop* l, int, epoll_event*, int) {
                l->RegisterEvent(0, [](HealthLoop*, uint32_t) {}, HealthLoop::EVENT_NO_WAKEUP_FD);
                return 0;
            }});
            loop->StartLoop();
        },
        "Check failed: !reject_event_register_");
    EXPECT_DEATH(delete new TestLoop(), "HealthLoop cannot be destroyed");
}

}  // namespace
}  // namespace android::hardware::health
