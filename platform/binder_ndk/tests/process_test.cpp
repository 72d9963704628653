// Binders across processes: the service manager calls, calls in both
// directions, identity, flags, tokens, dump, oneway order and thread pools.

#include <android/binder_manager.h>
#include <android/binder_process.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "binder_ndk/testing/BinderAccess.h"
#include "server_process.h"

namespace {

using aidl::binder_ndk::test::BnTestCallback;
using aidl::binder_ndk::test::ITestCallback;
using aidl::binder_ndk::test::ITestNdk;
using aidl::binder_ndk::test::TestNdkService;
using binder_ndk_test::ServerProcess;
using binder_ndk_test::uniqueName;
using ndk::ScopedAParcel;
using ndk::ScopedAStatus;
using ndk::SharedRefBase;
using ndk::SpAIBinder;
using transport::testing::eventually;

using binder_ndk_test::BinderProcessTest;

// Answers value * 3; with a server set, first makes a nested call into it.
class TripleCallback : public BnTestCallback {
  public:
    ScopedAStatus onValue(int32_t value, int32_t* result) override {
        // Counted before the nested call, so a call that fails there is included.
        calls.fetch_add(1);
        if (server != nullptr) {
            int32_t echoed = 0;
            ScopedAStatus nested = server->echoInt(value, &echoed);
            // Hands the nested failure on to the caller and leaves *result unset.
            if (!nested.isOk()) return nested;
        }
        *result = value * 3;
        return ScopedAStatus::ok();
    }
    // Atomic, because calls arrive on binder pool threads while the test body reads the count.
    std::atomic<int> calls{0};
    // Null means no nested call. A test that sets it clears it at the end, since the server holds
    // the callback in turn.
    std::shared_ptr<ITestNdk> server;
};

TEST_F(BinderProcessTest, AddCheckGetAndWait) {
    const std::string local = uniqueName("local");
    auto service = SharedRefBase::make<TestNdkService>();
    ASSERT_EQ(AServiceManager_addService(service->asBinder().get(), local.c_str()), EX_NONE);
    SpAIBinder found(AServiceManager_checkService(local.c_str()));
    EXPECT_EQ(found.get(), service->asBinder().get());  // a local binder comes back as itself
    EXPECT_EQ(AServiceManager_addService(nullptr, "x"), EX_ILLEGAL_ARGUMENT);

    // checkService must answer for a missing name without waiting; the limit of two seconds stays
    // below the 5 s that getService may wait.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(AServiceManager_checkService(uniqueName("unknown").c_str()), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

    const std::string later = uniqueName("later");
    std::atomic<bool> returned{false};
    // Not atomic: the waiter thread writes it and the test reads it only after join().
    SpAIBinder waited;
    std::thread waiter([&] {
        waited.set(AServiceManager_waitForService(later.c_str()));
        returned.store(true);
    });
    // Gives the waiter time to block, so the next check shows that it waits for a name that is not
    // registered yet. The server starts only after that.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(returned.load());
    ServerProcess server(later);
    waiter.join();
    ASSERT_NE(waited.get(), nullptr);
    EXPECT_TRUE(AIBinder_isRemote(waited.get()));
    SpAIBinder got(AServiceManager_getService(later.c_str()));
    EXPECT_EQ(got.get(), waited.get());  // one AIBinder per remote object
}

TEST_F(BinderProcessTest, EchoFromEightThreadsNeverMixesReplies) {
    ServerProcess server(uniqueName("echo"));
    std::shared_ptr<ITestNdk> remote = server.service();
    ASSERT_NE(remote, nullptr);
    EXPECT_TRUE(remote->isRemote());
    std::atomic<int> mismatches{0}, failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 10000; ++i) {
                // Each call sends a number of its own: thread 3, call 17 sends 300017, and with i
                // below 10000 the ranges of the threads never meet. A reply given to the wrong
                // caller therefore shows as a mismatch. -1 is never sent, so a result left
                // unwritten shows as well.
                int32_t value = t * 100000 + i, result = -1;
                if (!remote->echoInt(value, &result).isOk()) {
                    failures.fetch_add(1);
                } else if (result != value) {
                    mismatches.fetch_add(1);
                }
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(mismatches.load(), 0);
}

TEST_F(BinderProcessTest, CallbacksReachTheClientAlsoThroughAThirdProcess) {
    ServerProcess b(uniqueName("b")), c(uniqueName("c"));
    std::shared_ptr<ITestNdk> serverB = b.service(), serverC = c.service();
    ASSERT_NE(serverB, nullptr);
    ASSERT_NE(serverC, nullptr);
    auto callback = SharedRefBase::make<TripleCallback>();

    ASSERT_TRUE(serverB->registerCallback(callback).isOk());
    int32_t result = 0;
    ASSERT_TRUE(serverB->callCallback(7, &result).isOk());
    EXPECT_EQ(result, 21);

    // A -> B -> C: B hands the callback on; C calls it back here.
    ASSERT_TRUE(serverB->forwardCallback(serverC, callback).isOk());
    ASSERT_TRUE(serverC->callCallback(4, &result).isOk());
    EXPECT_EQ(result, 12);
    // One call came from B and one from C, both to this very object.
    EXPECT_EQ(callback->calls.load(), 2);
}

TEST_F(BinderProcessTest, OneBinderPerObjectAndLocalBindersComeBackAsThemselves) {
    ServerProcess server(uniqueName("identity"));
    std::shared_ptr<ITestNdk> remote = server.service();
    ASSERT_NE(remote, nullptr);
    std::shared_ptr<ITestNdk> first, second;
    ASSERT_TRUE(remote->echoInterface(remote, &first).isOk());
    ASSERT_TRUE(remote->echoInterface(remote, &second).isOk());
    // Compares the AIBinder addresses: the same remote object must map to one AIBinder however
    // often it crosses the process border.
    EXPECT_EQ(first->asBinder().get(), remote->asBinder().get());
    EXPECT_EQ(second->asBinder().get(), remote->asBinder().get());

    auto local = SharedRefBase::make<TestNdkService>();
    std::shared_ptr<ITestNdk> back;
    ASSERT_TRUE(remote->echoInterface(local, &back).isOk());
    // The same C++ object again, not a proxy around it.
    EXPECT_EQ(back, local);
    EXPECT_TRUE(binder_ndk::testing::isVintfStable(remote->asBinder().get()));  // marked there
}

TEST_F(BinderProcessTest, FlagsReachTheServerAsSent) {
    ServerProcess server(uniqueName("flags"), {"--record"});
    std::shared_ptr<ITestNdk> remote = server.service();
    ASSERT_NE(remote, nullptr);
    ASSERT_TRUE(remote->notify(1).isOk());
    ASSERT_TRUE(remote->ping().isOk());
    std::vector<int32_t> flags;
    // notify() is oneway and may be recorded after it has returned, so the list is fetched until
    // both forms are in it.
    EXPECT_TRUE(eventually([&] {
        if (!remote->flagsSeen(&flags).isOk()) return false;
        bool oneway = false, twoWay = false;
        for (int32_t f : flags) {
            // The two values differ in the lowest bit alone, which marks a oneway call.
            oneway |= f == 0x10000001;
            twoWay |= f == 0x10000000;
        }
        return oneway && twoWay;
    }));
}

// Sends a request without the proxy, so that token and argument can be wrong or left out. Returns
// the transport status; the content of the reply is dropped.
binder_status_t rawCall(const SpAIBinder& binder, transaction_code_t code, const char* token,
                        bool withArgument) {
    ScopedAParcel in;
    binder_status_t status = AIBinder_prepareTransaction(binder.get(), in.getR());
    if (status != STATUS_OK) return status;
    if (token != nullptr) {
        // prepareTransaction has already written the token of the binder's class; going back to 0
        // puts the other token over it.
        AParcel_setDataPosition(in.get(), 0);
        AParcel_writeString(in.get(), token, static_cast<int32_t>(strlen(token)));
    }
    if (withArgument) AParcel_writeInt32(in.get(), 5);
    ScopedAParcel out;
    // transact takes the request parcel over through getR(), so `in` no longer owns it afterwards.
    return AIBinder_transact(binder.get(), code, in.getR(), out.getR(), FLAG_PRIVATE_VENDOR);
}

TEST_F(BinderProcessTest, ReceivingSideChecksTokenAndPassesTheStubsError) {
    ServerProcess server(uniqueName("token"));
    std::shared_ptr<ITestNdk> remote = server.service();
    ASSERT_NE(remote, nullptr);
    SpAIBinder binder = remote->asBinder();
    int32_t before = 0, after = 0;
    ASSERT_TRUE(remote->callCount(&before).isOk());
    // Three separate refusals: a foreign token, the right token with the int missing, and a code
    // the interface does not have.
    EXPECT_EQ(rawCall(binder, ITestNdk::kEchoInt, "binder_ndk.test.IOther", true), STATUS_BAD_TYPE);
    EXPECT_EQ(rawCall(binder, ITestNdk::kEchoInt, nullptr, false), STATUS_NOT_ENOUGH_DATA);
    EXPECT_EQ(rawCall(binder, 999, nullptr, false), STATUS_UNKNOWN_TRANSACTION);
    ASSERT_TRUE(remote->callCount(&after).isOk());
    EXPECT_EQ(after, before);  // none of them reached the implementation

    // Both kinds of error must survive the trip: a service-specific code with its message, and
    // below a plain transport status.
    ScopedAStatus specific = remote->failWith(2, 11);
    EXPECT_EQ(specific.getServiceSpecificError(), 11);
    EXPECT_STREQ(specific.getMessage(), "service error");
    EXPECT_EQ(remote->failWith(3, STATUS_BAD_VALUE).getStatus(), STATUS_BAD_VALUE);
}

TEST_F(BinderProcessTest, RemoteBinderWithoutClassCannotPrepareATransaction) {
    const std::string name = uniqueName("classless");
    ServerProcess server(name);
    // Fetched without ITestNdk::fromBinder(), which leaves the binder without a class. Preparing a
    // transaction needs one, as the class supplies the token.
    SpAIBinder binder(AServiceManager_getService(name.c_str()));
    ASSERT_NE(binder.get(), nullptr);
    EXPECT_EQ(AIBinder_getClass(binder.get()), nullptr);
    ScopedAParcel in;
    EXPECT_EQ(AIBinder_prepareTransaction(binder.get(), in.getR()), STATUS_INVALID_OPERATION);
    EXPECT_EQ(AIBinder_getUserData(binder.get()), nullptr);
    // Static, since a defined class has no call that frees it.
    static AIBinder_Class* other = AIBinder_Class_define(
        "binder_ndk.test.IOther", [](void* a) { return a; }, [](void*) {},
        [](AIBinder*, transaction_code_t, const AParcel*, AParcel*) -> binder_status_t {
            return STATUS_OK;
        });
    // The descriptor differs from the remote one, so the class is refused. The binder stays
    // without a class, and the right one can still be attached next.
    EXPECT_FALSE(AIBinder_associateClass(binder.get(), other));
    EXPECT_TRUE(AIBinder_associateClass(binder.get(), ITestNdk::clazz()));
}

TEST_F(BinderProcessTest, DumpWritesIntoTheClientsPipe) {
    ServerProcess server(uniqueName("dump"));
    std::shared_ptr<ITestNdk> remote = server.service();
    ASSERT_NE(remote, nullptr);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const char* args[] = {"--all", "x"};
    EXPECT_EQ(remote->dump(fds[1], args, 2), STATUS_OK);
    // With this write end still open, read() would block forever if the dump had written nothing.
    close(fds[1]);
    char buffer[64] = {};
    // Reads at most 63 bytes into the zeroed buffer, so the text always ends in a null for the
    // comparison.
    ASSERT_GT(read(fds[0], buffer, sizeof(buffer) - 1), 0);
    close(fds[0]);
    EXPECT_STREQ(buffer, "TestNdkService --all x");
}

TEST_F(BinderProcessTest, OnewayCallsArriveInOrderAndDoNotWait) {
    ServerProcess server(uniqueName("oneway"));
    std::shared_ptr<ITestNdk> remote = server.service();
    ASSERT_NE(remote, nullptr);
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(remote->notify(i).isOk());
    std::vector<int32_t> values;
    // Oneway calls return before they are served, so the test waits for all 1000 values. The size
    // check also keeps the indexing below in range.
    ASSERT_TRUE(
        eventually([&] { return remote->notified(&values).isOk() && values.size() == 1000; }));
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(values[static_cast<size_t>(i)], i);

    // While a call blocks the server, a oneway call still returns.
    std::atomic<bool> blockReturned{false};
    // Written by the blocker thread and read only after join().
    bool unblocked = false;
    int32_t before = 0;
    ASSERT_TRUE(remote->callCount(&before).isOk());
    std::thread blocker([&] {
        remote->block(10000, &unblocked);
        blockReturned.store(true);
    });
    int32_t now = 0;
    // Waits until block() has reached the server. Otherwise notify() might be sent before anything
    // blocks and would prove nothing.
    ASSERT_TRUE(eventually([&] { return remote->callCount(&now).isOk() && now > before; }));
    ASSERT_TRUE(remote->notify(1000).isOk());
    // Must come before unblock(): only while block() is still pending does it show that notify()
    // did not wait for it.
    EXPECT_FALSE(blockReturned.load());
    ASSERT_TRUE(remote->unblock().isOk());
    blocker.join();
    EXPECT_TRUE(unblocked);
}

TEST_F(BinderProcessTest, OneThreadPoolServesASynchronousCallback) {
    ServerProcess server(uniqueName("single"), {"--threads", "1"});
    std::shared_ptr<ITestNdk> remote = server.service();
    ASSERT_NE(remote, nullptr);
    auto callback = SharedRefBase::make<TripleCallback>();
    callback->server = remote;  // the callback calls back into the busy server
    ASSERT_TRUE(remote->registerCallback(callback).isOk());
    int32_t result = 0;
    // The server's one pool thread waits here for the callback's reply, so the nested echoInt(5)
    // has to be served by that waiting thread. If it had to wait for a free thread, neither side
    // could go on. The echo succeeds and the callback answers 5 * 3 = 15.
    ASSERT_TRUE(remote->callCallback(5, &result).isOk());
    EXPECT_EQ(result, 15);
    callback->server = nullptr;
}

}  // namespace
