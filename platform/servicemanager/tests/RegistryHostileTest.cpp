// The servicemanager program under hostile and dying clients: raw frames,
// listeners that read nothing or exit, and clients that fill the registry.

#include <gtest/gtest.h>
#include <servicemanager/ServiceRegistry.h>
#include <servicemanager/testing/ServiceManagerSuite.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <transport/ProcessState.h>
#include <transport/testing/RawPeer.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

extern char** environ;

#include "RecordingListener.h"

namespace transport {
namespace {

using test::RecordingListener;
using test::Service;

using android::DEAD_OBJECT;
using android::OK;
using namespace std::chrono_literals;
using namespace transport::testing;

constexpr uint32_t kAddCode = 1;
constexpr uint32_t kListCode = 3;
constexpr uint32_t kWatchCode = 4;
constexpr auto kPrompt = 1s;

template <typename F>
std::chrono::steady_clock::duration timed(F f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::steady_clock::now() - start;
}

class ManagerUnderAttackTest : public ServiceManagerSuite<2> {
  protected:
    void SetUp() override {
        ServiceManagerSuite<2>::SetUp();
        // This process's own connections to the manager are part of the baseline.
        ASSERT_EQ(registry_.add("svc.this.process", new Service()), OK);
    }
    std::string managerPath() { return manager()->directory() + "/servicemanager"; }
    pid_t managerPid() { return manager()->managerPid(); }
    ServiceRegistry registry_;
};

TEST_F(ManagerUnderAttackTest, TenThousandMalformedFramesLeaveItServingAndUnchanged) {
    ASSERT_EQ(registry_.add("svc.before.malformed", new Service()), OK);
    ASSERT_EQ(sendMalformedFrames(managerPath(), kRawRegistryId, kListCode, 20),
              std::vector<std::string>{});
    const size_t fds = quietDescriptors(managerPid());
    const size_t rss = residentKiB(managerPid());
    EXPECT_EQ(sendMalformedFrames(managerPath(), kRawRegistryId, kListCode, 530),
              std::vector<std::string>{});
    EXPECT_EQ(registry_.add("svc.after.malformed", new Service()), OK);
    EXPECT_LE(descriptorsSettleTo(managerPid(), fds), fds);
    if (kResidentMemoryIsMeaningful) {
        EXPECT_LT(residentKiB(managerPid()), rss + 2048);
    }
}

TEST_F(ManagerUnderAttackTest, AListenerThatAcceptsNothingHoldsUpNobody) {
    // A process that listens under its key but never accepts nor reads.
    const std::string key = rawOwnKey();
    const std::string path = manager()->directory() + "/" + key;
    android::base::unique_fd deaf(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(bind(deaf.get(), reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ASSERT_EQ(listen(deaf.get(), 0), 0);
    const size_t fds = quietDescriptors(managerPid());

    RawConnection lane(managerPath());
    ASSERT_TRUE(lane.ok() && lane.greet());
    const std::vector<std::string> names = {"svc.deaf.a", "svc.deaf.b", "svc.deaf.c", "svc.deaf.d"};
    for (int i = 0; i < 20; ++i) {
        for (const auto& name : names) {
            RawMessage reply;
            ASSERT_TRUE(lane.call(kRawRegistryId, kWatchCode, rawString(name), &reply,
                                  {RawObject{77, key}}));
            EXPECT_EQ(reply.header.status, 0);
        }
    }
    for (const auto& name : names) {
        status_t st = OK;
        EXPECT_LT(timed([&] { st = registry_.add(name, new Service()); }), kPrompt) << name;
        EXPECT_EQ(st, OK);
    }
    std::vector<std::string> listed;
    EXPECT_LT(timed([&] { EXPECT_EQ(registry_.list(&listed), OK); }), kPrompt);
    for (const auto& name : names) {
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
    }
    // Once the deaf process is gone, so are the manager's connections to it.
    lane.close();
    deaf.reset();
    unlink(path.c_str());
    EXPECT_LE(descriptorsSettleTo(managerPid(), fds, 10000), fds);
}

TEST_F(ManagerUnderAttackTest, ThreeHundredListenersThatExitLeaveNoDescriptorBehind) {
    ASSERT_EQ(registry_.add("svc.crowd", new Service()), OK);
    const size_t fds = quietDescriptors(managerPid());
    constexpr int kListeners = 300, kAtOnce = 30;
    int heard = 0;
    for (int batch = 0; batch < kListeners / kAtOnce; ++batch) {
        std::vector<pid_t> children;
        for (int i = 0; i < kAtOnce; ++i) {
            // Each registers, hears of the live registration and exits.
            const char* argv[] = {WV_TEST_PEER_PATH, "--listen", "svc.crowd", nullptr};
            pid_t pid = -1;
            ASSERT_EQ(posix_spawn(&pid, WV_TEST_PEER_PATH, nullptr, nullptr,
                                  const_cast<char**>(argv), environ),
                      0);
            children.push_back(pid);
        }
        for (pid_t pid : children) {
            int status = 0;
            waitpid(pid, &status, 0);
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++heard;
        }
    }
    EXPECT_EQ(heard, kListeners);
    EXPECT_LE(descriptorsSettleTo(managerPid(), fds, 10000), fds);
    EXPECT_LT(timed([&] { EXPECT_EQ(registry_.add("svc.crowd", new Service()), OK); }), kPrompt);
}

TEST_F(ManagerUnderAttackTest, ObjectsAndListenersOfDeadProcessesAreRefused) {
    RawConnection lane(managerPath());
    ASSERT_TRUE(lane.ok() && lane.greet());
    struct Case {
        const char* what;
        uint32_t code;
    };
    for (const Case& c : {Case{"service of a dead process", kAddCode},
                          Case{"listener of a dead process", kWatchCode}}) {
        RawMessage reply;
        ASSERT_TRUE(lane.call(kRawRegistryId, c.code, rawString("svc.dead"), &reply,
                              {RawObject{5, rawMadeUpKey()}}))
            << c.what;
        EXPECT_EQ(reply.header.status, DEAD_OBJECT) << c.what;
    }
    EXPECT_EQ(registry_.check("svc.dead"), nullptr);
}

TEST_F(ManagerUnderAttackTest, AListenerRegisteredTwiceForANameHearsOnce) {
    sp<RecordingListener> listener = new RecordingListener();
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(registry_.registerForNotifications("svc.twice", listener), OK);
    }
    ASSERT_EQ(registry_.add("svc.twice", new Service()), OK);
    ASSERT_TRUE(eventually([&] { return listener->count() >= 1; }));
    std::this_thread::sleep_for(100ms);  // a duplicate notice would be on its way by now
    EXPECT_EQ(listener->count(), 1u);
}

}  // namespace
}  // namespace transport
