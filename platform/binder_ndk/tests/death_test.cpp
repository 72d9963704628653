// Death links of remote binders.

#include <android/binder_ibinder.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "server_process.h"

namespace {

using aidl::binder_ndk::test::ITestNdk;
using aidl::binder_ndk::test::TestNdkService;
using binder_ndk_test::ServerProcess;
using binder_ndk_test::uniqueName;
using ndk::SpAIBinder;
using transport::testing::eventually;

// What happened to each cookie, in order ("died", "unlinked").
struct Events {
    std::mutex mutex;
    std::vector<std::string> log[4];
    std::vector<std::string> of(int cookie) {
        std::lock_guard<std::mutex> lock(mutex);
        return log[cookie];
    }
};
Events gEvents;
int gCookies[4] = {0, 1, 2, 3};

void onDied(void* cookie) {
    std::lock_guard<std::mutex> lock(gEvents.mutex);
    gEvents.log[*static_cast<int*>(cookie)].push_back("died");
}
void onUnlinked(void* cookie) {
    std::lock_guard<std::mutex> lock(gEvents.mutex);
    gEvents.log[*static_cast<int*>(cookie)].push_back("unlinked");
}

using binder_ndk_test::BinderProcessTest;

TEST_F(BinderProcessTest, LinksFireOnceThenUnlink) {
    const std::vector<std::string> diedThenUnlinked{"died", "unlinked"};
    const std::vector<std::string> unlinkedOnly{"unlinked"};
    ServerProcess server(uniqueName("victim"));
    std::shared_ptr<ITestNdk> remote = server.service();
    ASSERT_NE(remote, nullptr);
    SpAIBinder binder = remote->asBinder();

    ndk::ScopedAIBinder_DeathRecipient recipient(AIBinder_DeathRecipient_new(onDied));
    AIBinder_DeathRecipient_setOnUnlinked(recipient.get(), onUnlinked);
    ndk::ScopedAIBinder_DeathRecipient other(AIBinder_DeathRecipient_new(onDied));
    AIBinder_DeathRecipient_setOnUnlinked(other.get(), onUnlinked);
    ASSERT_EQ(AIBinder_linkToDeath(binder.get(), recipient.get(), &gCookies[0]), STATUS_OK);
    ASSERT_EQ(AIBinder_linkToDeath(binder.get(), recipient.get(), &gCookies[1]), STATUS_OK);
    ASSERT_EQ(AIBinder_linkToDeath(binder.get(), recipient.get(), &gCookies[2]), STATUS_OK);
    ASSERT_EQ(AIBinder_linkToDeath(binder.get(), other.get(), &gCookies[3]), STATUS_OK);

    // Unlinking before death: onUnlinked, never onDied; a second time: no such link.
    EXPECT_EQ(AIBinder_unlinkToDeath(binder.get(), recipient.get(), &gCookies[2]), STATUS_OK);
    EXPECT_EQ(gEvents.of(2), unlinkedOnly);
    EXPECT_EQ(AIBinder_unlinkToDeath(binder.get(), recipient.get(), &gCookies[2]),
              STATUS_NAME_NOT_FOUND);
    // Deleting a recipient unlinks what it still has.
    other.reset();
    EXPECT_EQ(gEvents.of(3), unlinkedOnly);

    server.stop(SIGKILL);
    EXPECT_TRUE(eventually([&] { return gEvents.of(0).size() == 2 && gEvents.of(1).size() == 2; }));
    EXPECT_EQ(gEvents.of(0), diedThenUnlinked);
    EXPECT_EQ(gEvents.of(1), diedThenUnlinked);
    EXPECT_EQ(gEvents.of(2), unlinkedOnly);
    EXPECT_FALSE(AIBinder_isAlive(binder.get()));

    int32_t value = 0;
    EXPECT_EQ(remote->echoInt(1, &value).getStatus(), STATUS_DEAD_OBJECT);
    EXPECT_EQ(AIBinder_unlinkToDeath(binder.get(), recipient.get(), &gCookies[0]),
              STATUS_DEAD_OBJECT);
    EXPECT_EQ(AIBinder_linkToDeath(binder.get(), recipient.get(), &gCookies[0]),
              STATUS_DEAD_OBJECT);
    recipient.reset();  // nothing left to unlink
    EXPECT_EQ(gEvents.of(0), diedThenUnlinked);
}

TEST_F(BinderProcessTest, LocalBindersCannotBeLinked) {
    auto service = ndk::SharedRefBase::make<TestNdkService>();
    ndk::ScopedAIBinder_DeathRecipient recipient(AIBinder_DeathRecipient_new(onDied));
    EXPECT_EQ(AIBinder_linkToDeath(service->asBinder().get(), recipient.get(), nullptr),
              STATUS_INVALID_OPERATION);
    EXPECT_EQ(AIBinder_DeathRecipient_new(nullptr), nullptr);
}

}  // namespace
