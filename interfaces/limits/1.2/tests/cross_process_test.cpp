// The 1.2 library between processes: this test as the client, the limits
// test server in a child process, a private service manager.

#include <android/hidl/manager/1.0/IServiceNotification.h>
#include <cutils/trace.h>
#include <gtest/gtest.h>
#include <hidl/testing/process_helpers.h>
#include <hidl/testing/recorder.h>
#include <hwbinder/ProcessState.h>
#include <platform/trace/recorder.h>
#include <stdlib.h>
#include <vendor/wlx/hardware/limits/1.2/BpHwLimits.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "test_limits.h"

namespace {

::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new hidl_test::ServiceManagerEnvironment());

using namespace limits_test;
using ::android::hardware::hidl_array;
using ::android::hardware::hidl_vec;
using hidl_test::ChildProcess;

// Turns each pair of hex digits into one byte. A last unpaired digit is dropped, so "a84" gives
// the single byte 0xa8, and std::stoul throws on a pair that starts with no hex digit.
std::vector<uint8_t> Hex(const char* hex) {
    std::vector<uint8_t> out;
    // Testing hex[i] first keeps hex[i + 1] from being read beyond the terminator.
    for (size_t i = 0; hex[i] && hex[i + 1]; i += 2) {
        out.push_back(static_cast<uint8_t>(std::stoul(std::string(hex + i, 2), nullptr, 16)));
    }
    return out;
}

// The server is not launched in SetUp: each test calls Start() when it needs it, which lets one
// test register for notifications before the service exists and another pass a trace file.
class LimitsCrossProcessTest : public testing::Test {
  protected:
    // The server registers as "default" (the service manager is this test
    // process's own).
    void Start(std::vector<std::string> extra = {}) {
        ASSERT_TRUE(hidl_test::serviceManager().ok());
        std::vector<std::string> args = {"serve", "default"};
        args.insert(args.end(), extra.begin(), extra.end());
        server_ = std::make_unique<ChildProcess>(LIMITS_TEST_SERVER_PATH, args);
        ASSERT_GT(server_->pid(), 0);
        // Without an argument getService asks for the instance "default", the name handed to the
        // child above. isRemote() then proves that calls really leave this process.
        service_ = V1_2::ILimits::getService();
        ASSERT_NE(service_, nullptr);
        ASSERT_TRUE(service_->isRemote());
    }
    void SetUp() override {
        // The mitigation callback arrives oneway on this process's pool.
        ::android::hardware::ProcessState::self()->startThreadPool();
    }

    std::unique_ptr<ChildProcess> server_;
    sp<V1_2::ILimits> service_;
};

// Looks the same service up by its older interfaces, then casts the 1.0 proxy to 1.2. The cast has
// to produce a new 1.2 proxy, since a 1.0 proxy object cannot be used as one.
TEST_F(LimitsCrossProcessTest, EveryVersionFindsTheServiceAndCastsUp) {
    Start();
    sp<V1_0::ILimits> v10 = V1_0::ILimits::getService();
    sp<V1_1::ILimits> v11 = V1_1::ILimits::getService();
    ASSERT_NE(v10, nullptr);
    ASSERT_NE(v11, nullptr);
    sp<V1_2::ILimits> up = V1_2::ILimits::castFrom(v10);
    ASSERT_NE(up, nullptr);
    EXPECT_TRUE(up->isRemote());
    EXPECT_NE(dynamic_cast<V1_2::BpHwLimits*>(up.get()), nullptr);
    double headroom = 0;
    // This method is declared by 1.2 only, so a correct answer shows that the cast proxy speaks
    // the newer interface and not just that its type is right.
    ASSERT_TRUE(up->getCurrentThermalHeadRoom(V1_2::TemperatureType::BATTERY, 7, 8,
                                              [&](const ThermalStatus& s, double h) {
                                                  EXPECT_EQ(s.debugMessage, "current");
                                                  headroom = h;
                                              })
                    .isOk());
    EXPECT_EQ(headroom, Headroom(V1_2::TemperatureType::BATTERY, 7, 8));

    // An object of 1.1 only is no 1.2.
    sp<V1_1::ILimits> older = V1_1::ILimits::getService("default-1.1");
    ASSERT_NE(older, nullptr);
    // The second argument asks for transport errors to be reported. A missing version is not such
    // an error: the Return is ok and holds a null pointer.
    auto none = V1_2::ILimits::castFrom(older, true);
    ASSERT_TRUE(none.isOk());
    EXPECT_EQ(static_cast<sp<V1_2::ILimits>>(none), nullptr);
    EXPECT_EQ(V1_2::ILimits::tryGetService("default-1.1"), nullptr);
}

TEST_F(LimitsCrossProcessTest, ChainsCarryTheFourVersionsInOrder) {
    Start();
    std::vector<std::string> chain;
    // The chain runs from the most derived interface down to IBase. The strings are copied because
    // the vector passed to the callback is valid only while the callback runs.
    ASSERT_TRUE(service_
                    ->interfaceChain([&](const auto& c) {
                        for (const auto& d : c) chain.push_back(d);
                    })
                    .isOk());
    EXPECT_EQ(chain, (std::vector<std::string>{"vendor.wlx.hardware.limits@1.2::ILimits",
                                               "vendor.wlx.hardware.limits@1.1::ILimits",
                                               "vendor.wlx.hardware.limits@1.0::ILimits",
                                               "android.hidl.base@1.0::IBase"}));
    // One 32-byte entry per interface, in the same order as the chain above, so swapped entries
    // fail as well as wrong ones.
    std::vector<std::vector<uint8_t>> hashes;
    ASSERT_TRUE(service_
                    ->getHashChain([&](const hidl_vec<hidl_array<uint8_t, 32>>& c) {
                        for (const auto& h : c) hashes.emplace_back(h.data(), h.data() + 32);
                    })
                    .isOk());
    EXPECT_EQ(hashes,
              (std::vector<std::vector<uint8_t>>{
                  std::vector<uint8_t>(32, 0),
                  Hex("a8484c91589b478d3459c759828d6040e416a69cbe1e84c35f8cb9c55fe93e39"),
                  Hex("7302558602f40b40af723db790b1d2a55046db3406b17aeba272f1b92e44d8e1"),
                  Hex("ec7fd79ed02dfa85bc499426adae3ebe23ef0524f3cd6957139324b83b18ca4c")}));
}

// Covers calls in both directions: the status callback runs before the two-way call returns, so
// `message` can be read at once, while the mitigation callback arrives separately on the thread
// pool and has to be waited for.
TEST_F(LimitsCrossProcessTest, ACallbackRegisteredThroughCode4IsCalledBack) {
    Start();
    sp<TestCallback> callback = new TestCallback;
    std::string message;
    ASSERT_TRUE(
        service_
            ->registerMitigationCallback(V1_1::MitigationType::GPU, callback,
                                         [&](const ThermalStatus& s) { message = s.debugMessage; })
            .isOk());
    EXPECT_EQ(message, "registered");
    EXPECT_EQ(callback->waitFor(1), std::vector<V1_1::MitigationType>{V1_1::MitigationType::GPU});
    // The server recognises the same callback when it comes back.
    ASSERT_TRUE(service_
                    ->unregisterMitigationCallback(
                        callback, [&](const ThermalStatus& s) { message = s.debugMessage; })
                    .isOk());
    EXPECT_EQ(message, "unregistered");
}

// Links one recipient twice with cookies 1 and 2. Unlinking without a cookie takes away the latest
// link, cookie 2, so the kill must report cookie 1 alone; removing the oldest instead would leave
// 2 in the recorder.
TEST_F(LimitsCrossProcessTest, UnlinkRemovesTheNewestLinkAndKillFiresTheOther) {
    Start();
    sp<hidl_test::DeathRecorder> recipient = new hidl_test::DeathRecorder;
    EXPECT_TRUE(service_->linkToDeath(recipient, 1));
    EXPECT_TRUE(service_->linkToDeath(recipient, 2));
    EXPECT_TRUE(service_->unlinkToDeath(recipient));
    server_->stop(SIGKILL);
    EXPECT_EQ(recipient->Wait(1), std::vector<uint64_t>{1});
    // Checked after the death notice has arrived, so the process is known to be gone and the ping
    // cannot still succeed.
    EXPECT_FALSE(service_->ping().isOk());
}

// Joins interface and instance as "name/instance". It stores them in a recorder because the call
// comes in on a binder thread while the test waits on its own.
struct Notification : ::android::hidl::manager::V1_0::IServiceNotification {
    Return<void> onRegistration(const hidl_string& fqName, const hidl_string& name, bool) override {
        told.Add(std::string(fqName) + "/" + std::string(name));
        return Void();
    }
    hidl_test::Recorder<std::string> told;
};

TEST_F(LimitsCrossProcessTest, NotificationsOfRegistrationAndWithoutAManager) {
    ASSERT_TRUE(hidl_test::serviceManager().ok());
    sp<Notification> notification = new Notification;
    // Registered before Start(), so the notice comes from a registration that happens while the
    // listener is already in place.
    ASSERT_TRUE(V1_2::ILimits::registerForNotifications("default", notification));
    Start();
    EXPECT_EQ(notification->told.WaitFor(1),
              std::vector<std::string>{"vendor.wlx.hardware.limits@1.2::ILimits/default"});
    // A process whose socket directory has no manager is told nothing.
    std::string empty = std::filesystem::temp_directory_path() / "limits-no-manager-XXXXXX";
    // mkdtemp replaces the XXXXXX in the string itself, so `empty` names the real directory
    // afterwards.
    ASSERT_NE(mkdtemp(empty.data()), nullptr);
    ChildProcess lonely(LIMITS_TEST_SERVER_PATH, {"notify", empty});
    // The child uses the directory, so it must have exited before the directory is removed.
    int status = lonely.wait();
    std::filesystem::remove_all(empty);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(LimitsCrossProcessTest, Code6OpensClientAndServerSections) {
    // The process id in the name keeps test processes running at the same time from sharing a
    // trace file.
    std::string traceFile = std::filesystem::temp_directory_path() /
                            ("limits-trace-" + std::to_string(getpid()) + ".txt");
    Start({traceFile});
    {
        // Recording starts after the service was found, so the lookup's own calls stay out of the
        // client list and exactly one section is expected.
        platform::trace::ScopedRecording recording(ATRACE_TAG_HAL);
        ASSERT_TRUE(
            service_->getCurrentThermalHeadRoom(V1_2::TemperatureType::CPU, 1, 1, [](auto, auto) {})
                .isOk());
        std::vector<std::string> client;
        for (const auto& e : platform::trace::Events()) {
            if (e.kind == platform::trace::EventKind::kBegin) client.push_back(e.name);
        }
        EXPECT_EQ(client,
                  std::vector<std::string>{"HIDL::ILimits::getCurrentThermalHeadRoom::client"});
    }
    // SIGTERM gives the server the chance to write the file, which SIGKILL would not. The file is
    // read only after the exit, and WIFEXITED confirms an orderly end rather than death by signal.
    int status = server_->stop(SIGTERM);  // the server writes its sections on the way out
    ASSERT_TRUE(WIFEXITED(status));
    std::ifstream in(traceFile);
    std::vector<std::string> server;
    for (std::string line; std::getline(in, line);) server.push_back(line);
    std::filesystem::remove(traceFile);
    // Searched for rather than compared as a whole list, so other sections recorded by the server
    // do not matter.
    EXPECT_NE(
        std::find(server.begin(), server.end(), "HIDL::ILimits::getCurrentThermalHeadRoom::server"),
        server.end());
}

}  // namespace
