// HalHealthLoop between a fake health object and a recording callback: what
// one battery update asks and tells, and what the loop forwards.

#include <android/binder_interface_utils.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "health-impl/HalHealthLoop.h"
#include "platform/host/uevent_testing.h"
#include "platform/log/capture.h"

namespace aidl::android::hardware::health {
namespace {

// Each call appends its name before the failure flags are looked at, so `calls` shows the order
// even when a call fails. With `info_fails` set, `*out` is left untouched.
class FakeHealth : public IHealthDefault {
  public:
    ::ndk::ScopedAStatus update() override {
        calls.push_back("update");
        // The test of a failed update builds an equal status to work out the expected log text, so
        // code and message must match there.
        if (update_fails) return ::ndk::ScopedAStatus::fromServiceSpecificErrorWithMessage(
                IHealth::STATUS_UNKNOWN, "no battery");
        return ::ndk::ScopedAStatus::ok();
    }
    ::ndk::ScopedAStatus getHealthInfo(HealthInfo* out) override {
        calls.push_back("getHealthInfo");
        if (info_fails) return ::ndk::ScopedAStatus::fromExceptionCode(EX_ILLEGAL_STATE);
        *out = info;
        return ::ndk::ScopedAStatus::ok();
    }

    std::vector<std::string> calls;
    HealthInfo info;
    bool update_fails = false;
    bool info_fails = false;
};

class RecordingCallback : public HalHealthLoopCallback {
  public:
    void OnInit(HalHealthLoop* loop, struct healthd_config* config) override {
        init_loop = loop;
        // The loop test reads this back as 120000, the same period in milliseconds.
        config->fastPollSeconds = 120;
        config->slowPollSeconds = -1;
    }
    void OnHeartbeat() override { ++heartbeats; }
    int OnPrepareToWait() override { return prepare; }
    void OnHealthInfoChanged(const HealthInfo& info) override { infos.push_back(info); }

    HalHealthLoop* init_loop = nullptr;
    int heartbeats = 0;
    int prepare = -1;
    std::vector<HealthInfo> infos;
};

// Exposes the loop's hooks; never destroyed (that is fatal).
class TestHalLoop : public HalHealthLoop {
  public:
    using HalHealthLoop::HalHealthLoop;
    using HalHealthLoop::awake_poll_interval;
    using HalHealthLoop::PrepareToWait;
    using HalHealthLoop::ScheduleBatteryUpdate;
    using HalHealthLoop::SetEpollWaitForTesting;

    static TestHalLoop* Make(std::shared_ptr<IHealth> service,
                             std::shared_ptr<HalHealthLoopCallback> callback) {
        // The vector is allocated once and never freed, so no loop's destructor runs, not even at
        // exit, and each loop stays reachable through it.
        static auto* loops = new std::vector<TestHalLoop*>;
        return loops->emplace_back(new TestHalLoop(std::move(service), std::move(callback)));
    }
};

TEST(HalHealthLoopTest, AnUpdateAsksTheServiceTwiceAndTellsTheCallbackOnce) {
    auto service = ::ndk::SharedRefBase::make<FakeHealth>();
    auto callback = std::make_shared<RecordingCallback>();
    TestHalLoop* loop = TestHalLoop::Make(service, callback);
    EXPECT_EQ(loop->service(), service);

    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*plug)(HealthInfo*);
        bool online;
    } cases[] = {
        {"nothing", [](HealthInfo*) {}, false},
        {"ac", [](HealthInfo* i) { i->chargerAcOnline = true; }, true},
        {"usb", [](HealthInfo* i) { i->chargerUsbOnline = true; }, true},
        {"wireless", [](HealthInfo* i) { i->chargerWirelessOnline = true; }, true},
        {"dock", [](HealthInfo* i) { i->chargerDockOnline = true; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from a fresh reading keeps one case's charger out of the next; otherwise "usb"
        // would still have the AC flag set.
        service->info = HealthInfo{};
        c.plug(&service->info);
        service->info.batteryLevel = 55;
        // One loop and one callback serve all the cases, so both records are emptied to make the
        // counts below belong to a single update.
        service->calls.clear();
        callback->infos.clear();
        loop->ScheduleBatteryUpdate();
        EXPECT_EQ(service->calls, (std::vector<std::string>{"update", "getHealthInfo"}));
        // This has to be an ASSERT: the next line indexes element 0, which an empty vector does
        // not have.
        ASSERT_EQ(callback->infos.size(), 1u);
        EXPECT_EQ(callback->infos[0].batteryLevel, 55);
        EXPECT_EQ(loop->charger_online(), c.online);
    }
}

TEST(HalHealthLoopTest, AFailedUpdateIsLoggedAndTheReadingStillPasses) {
    auto service = ::ndk::SharedRefBase::make<FakeHealth>();
    service->update_fails = true;
    auto callback = std::make_shared<RecordingCallback>();
    TestHalLoop* loop = TestHalLoop::Make(service, callback);
    // Capturing starts after the loop is made, so the single line expected below comes from the
    // update alone.
    platform::log::LogCapture log(platform::log::LogCapture::Echo::kSilent);
    loop->ScheduleBatteryUpdate();
    EXPECT_EQ(callback->infos.size(), 1u);
    const auto texts = log.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "update() on the health HAL implementation failed with " +
                            ::ndk::ScopedAStatus::fromServiceSpecificErrorWithMessage(
                                IHealth::STATUS_UNKNOWN, "no battery")
                                .getDescription());
}

TEST(HalHealthLoopDeathTest, AFailedReadingIsFatal) {
    // In this style the child process runs the test binary afresh up to the death statement
    // instead of going on from a bare fork, which matters when other threads may exist.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    auto service = ::ndk::SharedRefBase::make<FakeHealth>();
    service->info_fails = true;
    TestHalLoop* loop = TestHalLoop::Make(service, std::make_shared<RecordingCallback>());
    // The pattern is a regular expression searched for in the child's stderr, hence the escaped
    // parentheses; it stops before the status description, which may be any text.
    EXPECT_DEATH(loop->ScheduleBatteryUpdate(),
                 "Check failed: res.isOk\\(\\) getHealthInfo\\(\\) on the health HAL "
                 "implementation failed with ");
}

TEST(HalHealthLoopTest, StartForwardsInitHeartbeatAndTheWaitWish) {
    auto service = ::ndk::SharedRefBase::make<FakeHealth>();
    auto callback = std::make_shared<RecordingCallback>();
    callback->prepare = 700;
    TestHalLoop* loop = TestHalLoop::Make(service, callback);
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds), 0);
    // The loop gets fds[0] as its uevent socket. The test keeps fds[1] open until StartLoop
    // returns and sends nothing on it, so no uevent plays a part in the counts.
    platform::host::SetNextUeventSocketForTesting(fds[0]);
    std::vector<int> timeouts;
    // Stands in for epoll_wait. The first call makes the size 1 and returns 0, a timeout; the
    // second makes it 2 and returns -1 with EBADF, which ends StartLoop. The size is read after
    // the push, so the order of these lines matters.
    loop->SetEpollWaitForTesting([&](int, epoll_event*, int, int timeout) {
        timeouts.push_back(timeout);
        errno = timeouts.size() < 2 ? 0 : EBADF;
        return timeouts.size() < 2 ? 0 : -1;
    });
    EXPECT_EQ(loop->StartLoop(), 3);
    close(fds[1]);
    EXPECT_EQ(callback->init_loop, loop);
    EXPECT_EQ(callback->heartbeats, 2);
    // The device's periods reached the loop: unplugged, it polls every 120 s.
    EXPECT_EQ(loop->awake_poll_interval(), 120000);
    // The callback's wish of 700 reaches both waits unchanged, in place of the much longer poll
    // interval of 120000.
    EXPECT_EQ(timeouts, (std::vector<int>{700, 700}));
    EXPECT_EQ(callback->infos.size(), 2u);  // the first pass, and the timeout's
}

// Minimal overrides just two hooks; that it can be instantiated at all shows that the other two
// have bodies in the base class.
TEST(HalHealthLoopCallbackTest, DefaultsDoNothingAndWishNothing) {
    struct Minimal : HalHealthLoopCallback {
        void OnInit(HalHealthLoop*, struct healthd_config*) override {}
        void OnHealthInfoChanged(const HealthInfo&) override {}
    } minimal;
    minimal.OnHeartbeat();
    EXPECT_EQ(minimal.OnPrepareToWait(), -1);
}

}  // namespace
}  // namespace aidl::android::hardware::health
