// The servicemanager program with real clients: registration rights,
// bounded lookups, notifications and listing.

#include <gtest/gtest.h>
#include <servicemanager/ServiceRegistry.h>
#include <servicemanager/testing/ServiceManagerSuite.h>
#include <sys/wait.h>
#include <transport/ProcessState.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "PeerProcess.h"
#include "RecordingListener.h"

namespace transport {
namespace {

using test::RecordingListener;
using test::Service;

using android::BAD_VALUE;
using android::OK;
using android::PERMISSION_DENIED;
using namespace std::chrono_literals;
using testing::eventually;

constexpr uid_t kNobody = 65534;

class RegistryTest : public testing::ServiceManagerSuite<2> {
  protected:
    ServiceRegistry registry_;
};

// Runs `body` in a forked child that first talks to the manager as root and
// then becomes nobody; returns the child's exit code.
template <typename F>
int asNobody(F body) {
    pid_t pid = fork();
    if (pid == 0) {
        ServiceRegistry registry;
        (void)registry.list();  // connects while the directory is still reachable
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(100);
        _exit(body(registry));
    }
    int status = 0;
    for (int i = 0; i < 1000 && waitpid(pid, &status, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

TEST_F(RegistryTest, OnlyTheRegisteringUidReplacesALiveRegistration) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become nobody";
    sp<Service> mine = new Service();
    ASSERT_EQ(registry_.add("svc.owned", mine), OK);

    int code = asNobody([](ServiceRegistry& registry) {
        sp<Service> theirs = new Service();
        if (registry.add("svc.owned", theirs) != PERMISSION_DENIED) return 1;
        if (registry.add("svc.nobody", theirs) != OK) return 2;
        if (registry.add("svc.nobody", new Service()) != OK) return 3;  // own: replaceable
        return 0;
    });
    EXPECT_EQ(code, 0);
    sp<Object> found = registry_.check("svc.owned");
    EXPECT_EQ(found.get(), static_cast<Object*>(mine.get()));

    // The same uid may replace its own registration.
    sp<Service> second = new Service();
    EXPECT_EQ(registry_.add("svc.owned", second), OK);
    EXPECT_EQ(registry_.check("svc.owned").get(), static_cast<Object*>(second.get()));
    // The nobody child is gone, so its registration is no longer live.
    EXPECT_TRUE(eventually([&] { return registry_.check("svc.nobody") == nullptr; }));
    EXPECT_EQ(registry_.add("svc.nobody", mine), OK);
}

TEST_F(RegistryTest, LookupsOfAbsentServicesReturnWithinTheirBound) {
    EXPECT_EQ(registry_.check("svc.absent"), nullptr);
    for (auto bound : {0ms, 50ms, 300ms}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(registry_.get("svc.absent", bound), nullptr);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_GE(took, bound);
        EXPECT_LT(took, bound + 2s);
    }
}

TEST_F(RegistryTest, GetWaitsForAServiceThatArrivesLater) {
    std::thread later([] {
        std::this_thread::sleep_for(100ms);
        test::PeerProcess* p = new test::PeerProcess("svc.later", 1);
        std::this_thread::sleep_for(500ms);
        delete p;
    });
    sp<Object> got = registry_.get("svc.later", 5s);
    later.join();
    EXPECT_NE(got, nullptr);
}

TEST_F(RegistryTest, ListenersHearOfRegistrationsAndListShowsLiveOnes) {
    sp<RecordingListener> early = new RecordingListener();
    ASSERT_EQ(registry_.registerForNotifications("svc.notify", early), OK);
    {
        test::PeerProcess peer("svc.notify", 1);
        ASSERT_NE(peer.object(), nullptr);
        EXPECT_TRUE(eventually([&] { return early->snapshot().size() == 1; }));
        EXPECT_EQ(early->snapshot()[0], std::make_pair(std::string("svc.notify"), false));

        sp<RecordingListener> late = new RecordingListener();
        ASSERT_EQ(registry_.registerForNotifications("svc.notify", late), OK);
        EXPECT_TRUE(eventually([&] { return late->snapshot().size() == 1; }));
        EXPECT_EQ(late->snapshot()[0], std::make_pair(std::string("svc.notify"), true));

        ASSERT_EQ(registry_.add("svc.list.b", new Service()), OK);
        ASSERT_EQ(registry_.add("svc.list.a", new Service()), OK);
        auto names = registry_.list();
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
        for (const char* n : {"svc.notify", "svc.list.a", "svc.list.b"}) {
            EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
        }
    }
    // The peer was killed: its registration leaves the list.
    EXPECT_TRUE(eventually([&] {
        auto names = registry_.list();
        return std::find(names.begin(), names.end(), "svc.notify") == names.end();
    }));
    EXPECT_EQ(registry_.check("svc.notify"), nullptr);
}

TEST_F(RegistryTest, BadRegistrationsAreRefused) {
    EXPECT_EQ(registry_.add("", new Service()), BAD_VALUE);
    EXPECT_EQ(registry_.add(std::string(257, 'x'), new Service()), BAD_VALUE);
    EXPECT_EQ(registry_.add("svc.null", nullptr), BAD_VALUE);
    EXPECT_EQ(registry_.registerForNotifications("svc.null", nullptr), BAD_VALUE);
}

}  // namespace
}  // namespace transport
