// Client and server of the hand-written test interface in separate processes,
// each test against its own server program.

#include <android/hidl/manager/1.0/IServiceManager.h>
#include <cutils/trace.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <hidl/HidlTransportSupport.h>
#include <hidl/ServiceManagement.h>
#include <hidl/TaskRunner.h>
#include <hidl/testing/process_helpers.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <string>

#include "platform/trace/recorder.h"
#include "testiface/ITestService.h"
#include "testiface/TestService.h"

namespace {

::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new hidl_test::ServiceManagerEnvironment());

using namespace vendor::wv::test::V1_0;
using ::android::sp;
using ::android::wp;
using ::android::hardware::hidl_handle;
using ::android::hardware::hidl_string;
using ::android::hardware::hidl_vec;
using ::android::hardware::Return;
using ::android::hidl::base::V1_0::IBase;
using hidl_test::ChildProcess;
using hidl_test::waitFor;
using vendor::wv::test::V1_0::implementation::TestService;

// Starts a server for each test under an instance name of its own, so a test may kill its server
// or leave state in it without touching the others.
class HidlProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(hidl_test::serviceManager().ok());
        mInstance = hidl_test::uniqueInstance("test");
        startServer();
    }

    // An ASSERT in a helper returns from the helper alone. SetUp calls this last, so no later step
    // there runs on a half-made fixture.
    void startServer() {
        mServer =
            std::make_unique<ChildProcess>(TEST_SERVER_PATH, std::vector<std::string>{mInstance});
        ASSERT_GT(mServer->pid(), 0);
        mService = ITestService::getService(mInstance);
        ASSERT_NE(mService, nullptr);
        // The tests are about calls between processes; an object of this process would answer many
        // of them just as well.
        ASSERT_TRUE(mService->isRemote());
    }

    std::string mInstance;
    std::unique_ptr<ChildProcess> mServer;
    sp<ITestService> mService;
};

// Owns both ends of a pipe. Tests put the write end into native handles, which merely borrow it:
// native_handle_delete frees the handle's memory and leaves its descriptors open. Close-on-exec
// keeps both ends out of programs started from here.
struct Pipe {
    Pipe() { EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0); }
    ~Pipe() {
        close(fds[0]);
        close(fds[1]);
    }
    // Reads until n bytes have come, since one read may return fewer. End of file or an error
    // stops it, and the result is cut to what arrived. This process keeps the write end open, so
    // asking for more than was written blocks instead of ending.
    std::string drain(size_t n) {
        std::string out(n, '\0');
        size_t got = 0;
        while (got < n) {
            ssize_t r = read(fds[0], out.data() + got, n - got);
            if (r <= 0) break;
            got += static_cast<size_t>(r);
        }
        out.resize(got);
        return out;
    }
    int fds[2];
};

TEST_F(HidlProcessTest, TwoWayCallsCarryNestedRecordsAndHandles) {
    Return<uint32_t> total = mService->sum(40, 2);
    ASSERT_TRUE(total.isOk());
    EXPECT_EQ(static_cast<uint32_t>(total), 42u);

    Pipe pipe;
    // One descriptor and one integer: data[0] is the descriptor and data[1] the integer after it.
    native_handle_t* nh = native_handle_create(1, 1);
    nh->data[0] = pipe.fds[1];
    nh->data[1] = 77;
    Record record{};
    record.id = 0xdeadbeef;
    // The entries differ in shape on purpose: a short key with four bytes, an empty key with an
    // empty value, and a key of 3000 characters.
    record.entries = hidl_vec<Entry>{Entry{"uint32:time.hour24", {0, 0, 0, 23}}, Entry{"", {}},
                                     Entry{std::string(3000, 'k'), {9}}};
    record.name = "watch face";
    record.fd = nh;
    record.scale = -0.25f;

    // Shows that the callback ran. An ASSERT inside the lambda leaves the lambda alone, and
    // without this flag a reply that was never delivered would pass unnoticed.
    bool called = false;
    Return<void> ret = mService->echo(record, [&](const Record& back) {
        called = true;
        EXPECT_EQ(back.id, record.id);
        EXPECT_EQ(back.scale, record.scale);
        EXPECT_EQ(back.name, record.name);
        ASSERT_EQ(back.entries.size(), record.entries.size());
        for (size_t i = 0; i < back.entries.size(); ++i) {
            EXPECT_EQ(back.entries[i].key, record.entries[i].key) << i;
            EXPECT_EQ(back.entries[i].value, record.entries[i].value) << i;
        }
        const native_handle_t* got = back.fd.getNativeHandle();
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->numFds, 1);
        ASSERT_EQ(got->numInts, 1);
        // The integer must come back unchanged. The descriptor's number is not compared, because a
        // copy received from another process may have a different one.
        EXPECT_EQ(got->data[1], 77);
    });
    ASSERT_TRUE(ret.isOk()) << ret.description();
    EXPECT_TRUE(called);
    // The server wrote through its copy of our descriptor.
    EXPECT_EQ(pipe.drain(record.name.size()), "watch face");
    // The record still points at this handle but does not own it, so it is freed once, here. The
    // write end stays with the pipe object.
    native_handle_delete(nh);
}

// An object of this process handed to the server, which calls back into it
// while this thread waits for the server's answer.
class CountingService : public TestService {
  public:
    // Answers differently from the server's own sum, so the result tells which object did the
    // work: for 4 and 2 this gives 4 * 100 + 2 = 402, where adding gives 6.
    Return<uint32_t> sum(uint32_t a, uint32_t b) override {
        ++calls;
        return a * 100 + b;
    }
    // Atomic, so the count holds whichever thread serves the incoming call.
    std::atomic<int> calls{0};
};

TEST_F(HidlProcessTest, InterfacesPassedAlongAreCalledBackAndKeepTheirIdentity) {
    sp<CountingService> local = new CountingService();
    Return<uint32_t> total = mService->relay(local, 4, 2);
    ASSERT_TRUE(total.isOk()) << total.description();
    EXPECT_EQ(static_cast<uint32_t>(total), 402u);
    EXPECT_EQ(local->calls.load(), 1);

    sp<CountingService> other = new CountingService();
    // The default is the opposite of the expected answer, here and in the other withDefault
    // checks. A call that fails in transport therefore fails the test too.
    EXPECT_TRUE(mService->same(local, local).withDefault(false));
    EXPECT_FALSE(mService->same(local, other).withDefault(true));
    // The server's own object comes back to it as itself.
    EXPECT_TRUE(mService->same(mService, mService).withDefault(false));
    // The server ran its own sum, 3 + 4 = 7. With a null reference there is nobody to ask, and
    // relay answers 0.
    EXPECT_EQ(static_cast<uint32_t>(mService->relay(mService, 3, 4)), 7u);
    EXPECT_EQ(static_cast<uint32_t>(mService->relay(nullptr, 3, 4)), 0u);
}

TEST_F(HidlProcessTest, OnewayCallsArriveInOrder) {
    constexpr uint32_t kCount = 300;
    // An ok result of a oneway call says that it was sent, not that it has been handled, so the
    // arrivals are asked for separately below.
    for (uint32_t i = 0; i < kCount; ++i) ASSERT_TRUE(mService->notify(i).isOk());
    std::vector<uint32_t> values;
    // Each poll replaces the previous list. The ASSERT also guards the loop below, which reads
    // kCount elements without checking the size.
    ASSERT_TRUE(waitFor([&] {
        EXPECT_TRUE(mService->notified([&](const hidl_vec<uint32_t>& v) { values = v; }).isOk());
        return values.size() == kCount;
    }));
    // Value i was sent as number i, so position and value must agree for all 300.
    for (uint32_t i = 0; i < kCount; ++i) ASSERT_EQ(values[i], i);
}

TEST_F(HidlProcessTest, HandleDescriptorsDoNotLeak) {
    Pipe pipe;
    // Names the pipe itself, not a descriptor number. The server's copies have numbers of their
    // own, and this is what finds them in both processes.
    std::string target = hidl_test::fdTarget(getpid(), pipe.fds[1]);
    native_handle_t* nh = native_handle_create(1, 0);
    nh->data[0] = pipe.fds[1];
    // Each round sends the descriptor twice, once in a bare handle and once inside a record that
    // is also sent back, so both ways of carrying it are repeated 50 times and even one copy kept
    // per round would add up.
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(mService->writeHandle(nh, "x").withDefault(false));
        Record record{};
        record.fd = nh;
        record.name = "y";
        ASSERT_TRUE(mService->echo(record, [](const Record&) {}).isOk());
    }
    // Each round writes x and then y, which makes 100 bytes in the end. That fits easily into a
    // pipe's buffer, so the server does not block although nothing is read until here.
    std::string expected;
    for (int i = 0; i < 50; ++i) expected += "xy";
    EXPECT_EQ(pipe.drain(expected.size()), expected);
    // Every copy of the pipe sent along is closed again: in the server (whose
    // transport closes the copy it sent back in the last reply just after
    // sending) and here (where only our own two ends remain).
    EXPECT_TRUE(waitFor([&] { return hidl_test::fdsTo(mServer->pid(), target) == 0; },
                        std::chrono::seconds(2)))
        << hidl_test::fdsTo(mServer->pid(), target);
    // Both ends of a pipe have the same target, which is why the expected count is two and not
    // one.
    EXPECT_EQ(hidl_test::fdsTo(getpid(), target), 2u);
    // A null handle is carried as null.
    EXPECT_FALSE(mService->writeHandle(hidl_handle(), "z").withDefault(true));
    native_handle_delete(nh);
}

TEST_F(HidlProcessTest, BaseOperationsAndRegistrationNames) {
    // The list is lent for the length of the callback, so the strings are copied out of it.
    std::vector<std::string> chain;
    ASSERT_TRUE(mService
                    ->interfaceChain([&](const hidl_vec<hidl_string>& c) {
                        for (const auto& d : c) chain.push_back(d);
                    })
                    .isOk());
    // The chain runs from the most derived interface to the base.
    EXPECT_EQ(chain, (std::vector<std::string>{ITestService::descriptor, IBase::descriptor}));
    EXPECT_TRUE(mService->ping().isOk());
    std::vector<std::vector<uint8_t>> hashes;
    ASSERT_TRUE(mService
                    ->getHashChain([&](const auto& chain) {
                        // A hash is a plain array of 32 bytes. As a vector it can be compared with
                        // the expected one by value.
                        for (const auto& h : chain) hashes.emplace_back(h.data(), h.data() + 32);
                    })
                    .isOk());
    ASSERT_EQ(hashes.size(), 1u);  // the test interface keeps IBase's chain
    EXPECT_EQ(hashes[0], std::vector<uint8_t>(::android::hidl::base::V1_0::kIBaseHash,
                                              ::android::hidl::base::V1_0::kIBaseHash + 32));
    // Gives debug a valid descriptor to write to. The output is not read; the test is about the
    // call and its arguments, an empty option among them.
    Pipe pipe;
    native_handle_t* nh = native_handle_create(1, 0);
    nh->data[0] = pipe.fds[1];
    EXPECT_TRUE(mService->debug(nh, {"--verbose", ""}).isOk());
    native_handle_delete(nh);
    EXPECT_TRUE(mService->setHALInstrumentation().isOk());
    EXPECT_TRUE(mService->notifySyspropsChanged().isOk());
    int32_t pid = 0;
    ASSERT_TRUE(mService->getDebugInfo([&](const auto& info) { pid = info.pid; }).isOk());
    // A remote object reports the process that serves it. The in-process test further down gets -1
    // instead.
    EXPECT_EQ(pid, mServer->pid());

    // The same service through IBase and a cast, and through a second lookup.
    sp<IBase> base = IBase::getService(mInstance);
    ASSERT_NE(base, nullptr);
    // The lookup by the base interface gives a reference typed as IBase, and castFrom turns it
    // into one whose own methods can be called, as sum shows.
    sp<ITestService> cast = ITestService::castFrom(base);
    ASSERT_NE(cast, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(cast->sum(1, 1)), 2u);
    // Separate lookups may give separate proxies, so the services behind them are compared and not
    // the pointers.
    EXPECT_TRUE(::android::hardware::interfacesEqual(cast, mService));
    EXPECT_TRUE(
        ::android::hardware::interfacesEqual(ITestService::tryGetService(mInstance), mService));

    std::vector<std::string> names;
    ::android::hardware::defaultServiceManager()->list([&](const hidl_vec<hidl_string>& l) {
        for (const auto& n : l) names.push_back(n);
    });
    auto has = [&](const std::string& n) {
        return std::find(names.begin(), names.end(), n) != names.end();
    };
    // One registration is listed under each interface of the chain. That is also why the lookup
    // through IBase above finds the service.
    EXPECT_TRUE(has(std::string(ITestService::descriptor) + "/" + mInstance));
    EXPECT_TRUE(has(std::string(IBase::descriptor) + "/" + mInstance));
    // Unlike getService, tryGetService does not wait for a name that is not registered, so this
    // returns null promptly.
    EXPECT_EQ(ITestService::tryGetService("missing"), nullptr);
}

// The cookie is stored before the count is raised, so a test that has seen the count above 0 reads
// the cookie of that notice and not the initial 0. Both are atomic because the notice arrives on
// another thread.
struct CountingRecipient : ::android::hardware::hidl_death_recipient {
    void serviceDied(uint64_t c, const wp<IBase>&) override {
        cookie = c;
        ++count;
    }
    std::atomic<int> count{0};
    std::atomic<uint64_t> cookie{0};
};

TEST_F(HidlProcessTest, DeathRecipientFiresOnceAndLaterCallsReportDeadObject) {
    sp<CountingRecipient> recipient = new CountingRecipient();
    sp<CountingRecipient> unlinked = new CountingRecipient();
    // The cookies differ, so the recorded 7 shows which of the two links caused the notice.
    ASSERT_TRUE(mService->linkToDeath(recipient, 7).withDefault(false));
    ASSERT_TRUE(mService->linkToDeath(unlinked, 8).withDefault(false));
    EXPECT_TRUE(mService->unlinkToDeath(unlinked).withDefault(false));
    // The first unlink removed the link, so the second finds nothing to remove and says false.
    EXPECT_FALSE(mService->unlinkToDeath(unlinked).withDefault(true));

    // SIGKILL cannot be handled, so the server gets no chance to say goodbye and the client has to
    // learn of its death from the transport.
    mServer->stop(SIGKILL);
    ASSERT_TRUE(waitFor([&] { return recipient->count.load() > 0; }));
    // Leaves time for a second notice, or one for the unlinked recipient, to arrive. Checked at
    // once, the counts could be right merely because it was still on its way.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(recipient->count.load(), 1);
    EXPECT_EQ(recipient->cookie.load(), 7u);
    EXPECT_EQ(unlinked->count.load(), 0);

    // The proxy outlives its server. A call on it must come back with a dead-object status and not
    // hang or crash.
    Return<uint32_t> after = mService->sum(1, 2);
    EXPECT_FALSE(after.isOk());
    EXPECT_TRUE(after.isDeadObject()) << after.description();
}

TEST_F(HidlProcessTest, MalformedRequestsAreRefusedAndTheServerLivesOn) {
    // Takes the binder beneath the proxy, so that requests can be sent which the proxy itself
    // would not write.
    sp<::android::hardware::IBinder> binder = ::android::hardware::toBinder(mService);
    ASSERT_NE(binder, nullptr);
    // One bad request: write fills the parcel, and what names the case in a failure message.
    struct Case {
        const char* what;
        std::function<void(::android::hardware::Parcel&)> write;
    };
    const Case cases[] = {
        {"wrong token", [](auto& p) { p.writeInterfaceToken("vendor.wv.test@2.0::ITestService"); }},
        {"ends after the token", [](auto& p) { p.writeInterfaceToken(ITestService::descriptor); }},
        {"record of the wrong size",
         [](auto& p) {
             p.writeInterfaceToken(ITestService::descriptor);
             // A Record holds members aligned to 8 bytes, so its size is a multiple of 8. As 60 is
             // 7 * 8 + 4, no Record can have this size.
             uint8_t bytes[60] = {};
             size_t h = 0;
             p.writeBuffer(bytes, sizeof(bytes), &h);
         }},
        {"vector count without its child",
         [](auto& p) {
             p.writeInterfaceToken(ITestService::descriptor);
             Record r{};
             // The vector now says that it has three entries, but the one buffer written below is
             // the record itself. The entries' own buffer is missing, and a reader trusting the
             // count would look for it in vain.
             r.entries.resize(3);
             size_t h = 0;
             p.writeBuffer(&r, sizeof(r), &h);
         }},
    };
    for (const Case& c : cases) {
        ::android::hardware::Parcel data, reply;
        // All cases go out under the same code, so they differ in nothing but the contents of the
        // parcel.
        c.write(data);
        bool replied = false;
        ::android::status_t err =
            binder->transact(2, data, &reply, 0, [&](auto&) { replied = true; });
        // Both must hold: the sender is told of an error, and no reply is delivered.
        EXPECT_NE(err, ::android::OK) << c.what;
        EXPECT_FALSE(replied) << c.what;
    }
    // The same server still answers after all four refusals.
    EXPECT_EQ(static_cast<uint32_t>(mService->sum(2, 2)), 4u);
}

// Keeps the notices as text, with + for a service that was registered before watching began and -
// for one that came later. They arrive on another thread than the one that reads them, hence the
// mutex.
struct Notified : ::android::hidl::manager::V1_0::IServiceNotification {
    Return<void> onRegistration(const hidl_string& fq, const hidl_string& name,
                                bool preexisting) override {
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(std::string(fq) + "/" + std::string(name) + (preexisting ? "+" : "-"));
        return ::android::hardware::Void();
    }
    // Returns a copy, so the caller can search it without holding the lock while more notices come
    // in.
    std::vector<std::string> copy() {
        std::lock_guard<std::mutex> lock(mutex);
        return seen;
    }
    std::mutex mutex;
    std::vector<std::string> seen;
};

TEST(HidlNotificationTest, RegistrationIsReported) {
    ASSERT_TRUE(hidl_test::serviceManager().ok());
    std::string instance = hidl_test::uniqueInstance("notify");
    // Registered before the server is started, so the notice must be of the later kind, ending in
    // a minus sign.
    sp<Notified> notified = new Notified();
    ASSERT_TRUE(::android::hardware::defaultServiceManager()
                    ->registerForNotifications(ITestService::descriptor, instance, notified)
                    .withDefault(false));
    ChildProcess server(TEST_SERVER_PATH, {instance});
    std::string expected = std::string(ITestService::descriptor) + "/" + instance + "-";
    EXPECT_TRUE(waitFor([&] {
        // One copy per poll, so that begin and end belong to the same vector.
        auto seen = notified->copy();
        return std::find(seen.begin(), seen.end(), expected) != seen.end();
    }));
}

// The notice of a registration live when watching began, one notice however
// often a callback is registered for a name, and a listener process that dies
// on the way without holding up the next registration.
TEST(HidlNotificationTest, ExistingDuplicateAndDeadListeners) {
    ASSERT_TRUE(hidl_test::serviceManager().ok());
    std::string instance = hidl_test::uniqueInstance("notify-existing");
    const std::string name = std::string(ITestService::descriptor) + "/" + instance;

    // A listener process that registers and is killed before the service comes.
    int ready[2];
    // Carries one byte from the child to this process: 1 if it was registered as a listener, 0 if
    // not.
    ASSERT_EQ(pipe(ready), 0);
    pid_t doomed = fork();
    if (doomed == 0) {
        bool ok = ::android::hardware::defaultServiceManager()
                      ->registerForNotifications(ITestService::descriptor, instance, new Notified())
                      .withDefault(false);
        char byte = ok ? 1 : 0;
        (void)!write(ready[1], &byte, 1);
        // Keeps the child, and with it its listener, alive until it is killed.
        pause();
        _exit(0);
    }
    char byte = 0;
    // Blocks until the child has tried to register. Killing it earlier could leave no dead
    // listener to test with.
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(byte, 1);
    kill(doomed, SIGKILL);
    // Waits until the child is really gone, so that the server's registration below meets a
    // listener whose process is dead.
    waitpid(doomed, nullptr, 0);

    ChildProcess server(TEST_SERVER_PATH, {instance});
    // Getting the service proves that its registration went through despite the dead listener, and
    // that it is live before the next listener is added.
    ASSERT_NE(ITestService::getService(instance), nullptr);
    sp<Notified> late = new Notified();
    // The same object each time, as the rule of one notice holds for a callback, not for a
    // process.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(::android::hardware::defaultServiceManager()
                        ->registerForNotifications(ITestService::descriptor, instance, late)
                        .withDefault(false));
    }
    EXPECT_TRUE(waitFor([&] { return !late->copy().empty(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // room for a duplicate
    // Compares the whole list, so a second notice fails as surely as a wrong one. The plus sign
    // says that the service was there first.
    EXPECT_EQ(late->copy(), std::vector<std::string>{name + "+"});
}

}  // namespace

namespace {

// Does nothing when called. It serves where just the results of linking and unlinking matter.
struct NullRecipient : ::android::hardware::hidl_death_recipient {
    void serviceDied(uint64_t, const wp<IBase>&) override {}
};

// A service registered by the process that also uses it is used directly.
TEST(HidlInProcessTest, LocalServiceIsTheImplementationItself) {
    ASSERT_TRUE(hidl_test::serviceManager().ok());
    std::string instance = hidl_test::uniqueInstance("local");
    sp<TestService> impl = new TestService();
    ASSERT_EQ(impl->registerAsService(instance), ::android::OK);

    sp<ITestService> found = ITestService::getService(instance);
    ASSERT_NE(found, nullptr);
    EXPECT_FALSE(found->isRemote());
    // The very object that was registered, with no proxy in between.
    EXPECT_EQ(found.get(), impl.get());
    sp<IBase> base = IBase::tryGetService(instance);
    EXPECT_EQ(base.get(), static_cast<IBase*>(impl.get()));
    EXPECT_TRUE(::android::hardware::interfacesEqual(base, found));

    sp<::android::hardware::IBinder> binder = ::android::hardware::toBinder(found);
    ASSERT_NE(binder, nullptr);
    EXPECT_EQ(binder, ::android::hardware::toBinder(found)) << "one stub per implementation";
    // Turning a local stub back into an interface gives the implementation behind it, not a new
    // proxy.
    auto back =
        ::android::hardware::fromBinder<ITestService, BpHwTestService, BnHwTestService>(binder);
    EXPECT_EQ(back.get(), impl.get());
    // Calls through the binder take the direct path and the same wire rules.
    sp<BpHwTestService> proxy = new BpHwTestService(binder);
    EXPECT_EQ(static_cast<uint32_t>(proxy->sum(20, 22)), 42u);

    // IBase defaults of a local object.
    EXPECT_FALSE(found->linkToDeath(nullptr, 0).withDefault(true));
    // A local object accepts a recipient but refuses null. Unlinking even succeeds for one that
    // was not linked, where the remote service above says false.
    EXPECT_TRUE(found->linkToDeath(new NullRecipient(), 0).withDefault(false));
    EXPECT_TRUE(found->unlinkToDeath(new NullRecipient()).withDefault(false));
    int32_t pid = 0;
    found->getDebugInfo([&](const auto& info) { pid = info.pid; });
    EXPECT_EQ(pid, -1);
    std::vector<std::string> chain;
    found->interfaceChain([&](const hidl_vec<hidl_string>& c) {
        for (const auto& d : c) chain.push_back(d);
    });
    EXPECT_EQ(chain, (std::vector<std::string>{ITestService::descriptor, IBase::descriptor}));
}

TEST_F(HidlProcessTest, ClientCallsOpenTraceSections) {
    // Made after the fixture has started the server and looked it up, so the calls made for that
    // are not among the events.
    platform::trace::ScopedRecording recording(ATRACE_TAG_HAL);
    ASSERT_TRUE(mService->ping().isOk());
    std::vector<platform::trace::Event> events = platform::trace::Events();
    // One call gives exactly one section: its begin and its end.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, platform::trace::EventKind::kBegin);
    EXPECT_EQ(events[0].name, "HIDL::IBase::ping::client");
    EXPECT_EQ(events[1].kind, platform::trace::EventKind::kEnd);
}

TEST(TaskRunnerTest, RunsInOrderAndRefusesBeyondItsLimit) {
    ::android::hardware::details::TaskRunner runner;
    EXPECT_FALSE(runner.push([] {})) << "not started";
    // The limit counts waiting tasks, not the one being run, as the steps below show.
    runner.start(3);
    std::mutex mutex;
    std::condition_variable cv;
    bool release = false;
    std::vector<int> order;
    std::atomic<bool> started{false};
    ASSERT_TRUE(runner.push([&] {
        started = true;
        std::unique_lock<std::mutex> lock(mutex);
        // The bound keeps the runner's thread from waiting for good should the test end early. The
        // lock is held again once the wait returns, so adding to the order is protected.
        cv.wait_for(lock, std::chrono::seconds(5), [&] { return release; });
        order.push_back(0);
    }));
    // The first task must have left the queue before more are pushed. Were it still waiting, tasks
    // 1 and 2 would fill the three places and task 3 would be refused.
    ASSERT_TRUE(waitFor([&] { return started.load(); }));
    for (int i = 1; i <= 3; ++i) {
        // The number is captured by value, since the loop changes i before the task runs.
        ASSERT_TRUE(runner.push([&, i] {
            std::lock_guard<std::mutex> lock(mutex);
            order.push_back(i);
        }));
    }
    EXPECT_FALSE(runner.push([] {})) << "three are waiting";
    {
        // Changed under the mutex, so the change cannot fall between the first task's test of the
        // flag and its going to sleep, where the notify would be lost.
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    cv.notify_all();
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return order.size() == 4;
    }));
    std::lock_guard<std::mutex> lock(mutex);
    // The refused task left no trace, and the three that waited ran in the order they were pushed.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
