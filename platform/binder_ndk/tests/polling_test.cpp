// A server that only polls: calls, death notices and nested callbacks are
// served on its one thread.

#include <gtest/gtest.h>

#include "server_process.h"

namespace {

using aidl::binder_ndk::test::BnTestCallback;
using aidl::binder_ndk::test::ITestNdk;
using binder_ndk_test::ServerProcess;
using binder_ndk_test::uniqueName;
using ndk::ScopedAStatus;
using transport::testing::eventually;

// Checks that a server started with --poll does all its work on its main thread, whose thread id
// equals the process id. The callback lives in the test process and calls back into the server
// while the server's thread still waits for the callback's own reply; it answers value + 1 if that
// same thread served the nested call, else -1. Killing a second server then tests the thread of
// the death notice.
class NestingCallback : public BnTestCallback {
  public:
    ScopedAStatus onValue(int32_t value, int32_t* result) override {
        int32_t thread = 0;
        ScopedAStatus nested = server->servingThread(&thread);  // back into the waiting thread
        if (!nested.isOk()) return nested;
        *result = thread == serverPid ? value + 1 : -1;
        return ScopedAStatus::ok();
    }
    std::shared_ptr<ITestNdk> server;
    int32_t serverPid = 0;
};

using binder_ndk_test::BinderProcessTest;

TEST_F(BinderProcessTest, EverythingIsServedOnThePollingThread) {
    ServerProcess poller(uniqueName("poller"), {"--poll"});
    // The descriptor stayed unreadable for 300 ms before anything was sent.
    ASSERT_TRUE(poller.waitForLine("quiet"));
    std::shared_ptr<ITestNdk> remote = poller.service();
    ASSERT_NE(remote, nullptr);
    int32_t thread = 0;
    ASSERT_TRUE(remote->servingThread(&thread).isOk());
    EXPECT_EQ(thread, poller.pid());  // the main thread

    auto callback = ndk::SharedRefBase::make<NestingCallback>();
    callback->server = remote;
    callback->serverPid = poller.pid();
    ASSERT_TRUE(remote->registerCallback(callback).isOk());
    int32_t result = 0;
    ASSERT_TRUE(remote->callCallback(9, &result).isOk());
    EXPECT_EQ(result, 10);
    // Drops the proxy: the server keeps the registered callback, so each side would otherwise hold
    // the other.
    callback->server = nullptr;

    ServerProcess victim(uniqueName("victim"));
    std::shared_ptr<ITestNdk> watched = victim.service();
    ASSERT_NE(watched, nullptr);
    ASSERT_TRUE(remote->watch(watched).isOk());
    victim.stop(SIGKILL);
    // 0 stands for "no notice yet"; the notice arrives some time after the kill, hence the
    // retries.
    int32_t deathThread = 0;
    EXPECT_TRUE(
        eventually([&] { return remote->deathThread(&deathThread).isOk() && deathThread != 0; }));
    EXPECT_EQ(deathThread, poller.pid());
}

}  // namespace
