// Interface references as arguments and results of generated code: on the
// wire, between processes, in one process, and through passthrough wrappers.

#include <gtest/gtest.h>
#include <hidl/HidlBinderSupport.h>
#include <hidl/HidlPassthroughSupport.h>
#include <hidl/Static.h>
#include <hidl/testing/process_helpers.h>
#include <hidl/testing/wire_support.h>
#include <hwbinder/ProcessState.h>
#include <vendor/wv/test/callback/1.0/BnHwHub.h>
#include <vendor/wv/test/callback/1.0/BnHwListener.h>
#include <vendor/wv/test/callback/1.0/BpHwHub.h>
#include <vendor/wv/test/callback/1.0/BpHwListener.h>

#include <memory>
#include <string>

#include "callback/Hub.h"

namespace {

::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new hidl_test::ServiceManagerEnvironment());

using namespace vendor::wv::test::callback::V1_0;
using ::android::sp;
using ::android::hardware::IBinder;
using ::android::hardware::Parcel;
using ::android::hardware::Return;
using ::android::hardware::Status;
using ::android::hidl::base::V1_0::IBase;
using implementation::Hub;
using implementation::Listener;

// Joins the parts in the order given, so an expected request can be spelled out as length, text
// and padding and compared with the recorded bytes in one step.
std::vector<uint8_t> Bytes(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
// Copies strlen bytes, so the terminating zero is left out. The token constant below supplies it:
// of its last three zeros one ends the text and two pad it, 33 + 1 + 2 = 36.
std::vector<uint8_t> Text(const char* s) { return std::vector<uint8_t>(s, s + strlen(s)); }

// setListener's request: the token "vendor.wv.test.callback@1.0::IHub"
// (33 bytes, its zero, padding to 36), then one binder item.
const std::vector<uint8_t> kSetListenerToken =
    Bytes({{33, 0, 0, 0}, Text("vendor.wv.test.callback@1.0::IHub"), {0, 0, 0}});
// A tag, then a 32-bit index into the parcel's list of binders. The index 0 names the first binder
// sent along.
const std::vector<uint8_t> kFirstBinder = {'B', 'N', 'D', 'R', 0, 0, 0, 0};
// Null has all bits set in place of an index and takes no slot in the list of binders.
const std::vector<uint8_t> kNullBinder = {'B', 'N', 'D', 'R', 0xff, 0xff, 0xff, 0xff};

// The recording binder keeps the request bytes and answers from writeReply, so the proxy's writing
// and its reading of the reply are both tested without a hub behind it.
TEST(InterfaceReferenceWireTest, ALocalObjectCrossesAsItsStubAndNullAsTheNullBinder) {
    sp<wv_test::RecordingBinder> binder = new wv_test::RecordingBinder;
    // The default reply ends in a zero word. Writing true instead shows that the result was read
    // from the reply.
    binder->writeReply = [](Parcel* p) {
        ::android::hardware::writeToParcel(Status::ok(), p);
        p->writeBool(true);
    };
    sp<IHub> proxy = new BpHwHub(binder);
    sp<Listener> listener = new Listener;

    Return<bool> had = proxy->setListener(listener);
    ASSERT_TRUE(had.isOk());
    EXPECT_TRUE(static_cast<bool>(had));
    // Codes count the interface's methods from 1: setListener is 1, and echo is 3 in the next
    // test.
    EXPECT_EQ(binder->code, 1u);
    EXPECT_EQ(binder->request, Bytes({kSetListenerToken, kFirstBinder}));
    ASSERT_EQ(binder->requestBinders.size(), 1u);
    // The listener's stub, made once and kept for as long as it lives.
    sp<IBinder> stub = binder->requestBinders[0];
    // A non-null localBinder means that the object lives in this process. The cast then shows that
    // it is the generated stub for a listener.
    ASSERT_NE(stub->localBinder(), nullptr);
    EXPECT_NE(dynamic_cast<BnHwListener*>(stub.get()), nullptr);
    EXPECT_EQ(::android::hardware::toBinder<IListener>(listener), stub);

    ASSERT_TRUE(proxy->setListener(nullptr).isOk());
    // The second transact replaced the recorded request and binder list, so nothing of the first
    // call is left in either.
    EXPECT_EQ(binder->request, Bytes({kSetListenerToken, kNullBinder}));
    EXPECT_TRUE(binder->requestBinders.empty());
}

TEST(InterfaceReferenceWireTest, AReplyCarriesTheResultAsABinderItem) {
    sp<Hub> hub = new Hub;
    sp<BnHwHub> stub = new BnHwHub(hub);
    sp<Listener> listener = new Listener;
    // The parcels are declared inside the loop, so the null pass starts with empty ones.
    for (bool null : {false, true}) {
        Parcel written, request, reply;
        written.writeInterfaceToken(IHub::descriptor);
        ::android::hardware::writeInterfaceToParcel(null ? nullptr : listener.get(), &written);
        wv_test::Deliver(written, &request);
        std::vector<uint8_t> sent;
        std::vector<sp<IBinder>> binders;
        // The stub hands out its reply through the callback, so bytes and binders are copied there
        // and compared once onTransact has returned.
        ASSERT_EQ(stub->onTransact(3 /* echo */, request, &reply, 0,
                                   [&](Parcel& r) {
                                       sent.assign(r.data(), r.data() + r.dataSize());
                                       binders = r.binders();
                                   }),
                  ::android::OK);
        // Status EX_NONE, then the reference.
        EXPECT_EQ(sent, Bytes({{0, 0, 0, 0}, null ? kNullBinder : kFirstBinder})) << null;
        ASSERT_EQ(binders.size(), null ? 0u : 1u);
        if (!null) {
            EXPECT_EQ(binders[0], ::android::hardware::toBinder<IListener>(listener));
        }
    }
}

// The token is the right one, so the refusal comes from the argument: the hub's own stub stands
// where a listener's is expected. The hub counts its setListener calls, and a count of 0 shows
// that the stub refused before reaching it.
TEST(InterfaceReferenceWireTest, AReferenceOfTheWrongKindIsRefused) {
    // A local object that is not an IListener, where one is expected.
    sp<Hub> hub = new Hub;
    sp<BnHwHub> stub = new BnHwHub(hub);
    Parcel written, request, reply;
    written.writeInterfaceToken(IHub::descriptor);
    ::android::hardware::writeInterfaceToParcel(hub.get(), &written);
    wv_test::Deliver(written, &request);
    EXPECT_EQ(stub->onTransact(1, request, &reply, 0, [](Parcel&) {}), ::android::BAD_TYPE);
    EXPECT_EQ(hub->calls(), 0);
}

TEST(InterfaceReferenceInProcessTest, ALocalObjectComesBackAsItself) {
    // A proxy over a binder of this process: what crosses is the stub, what
    // arrives is the object behind it.
    sp<Hub> hub = new Hub;
    // The loopback binder moves each request into a fresh parcel and calls the stub directly, so
    // arguments go through writing and reading although no process boundary is crossed.
    sp<IHub> proxy = new BpHwHub(new wv_test::LoopbackBinder<BnHwHub>(new BnHwHub(hub)));
    sp<Listener> listener = new Listener;
    ASSERT_TRUE(proxy->setListener(listener).isOk());
    EXPECT_EQ(hub->kept().get(), listener.get());
    for (const sp<IListener>& sent : {sp<IListener>(listener), sp<IListener>()}) {
        // Starts as an unrelated listener, so that in the null pass a null here can only have come
        // from the callback.
        sp<IListener> back = new Listener;
        ASSERT_TRUE(proxy->echo(sent, [&](const sp<IListener>& same) { back = same; }).isOk());
        EXPECT_EQ(back.get(), sent.get());
    }
}

// Gives each test a hub in its own server process, found under an instance name made for that
// test.
class InterfaceReferenceProcessTest : public ::testing::Test {
  protected:
    // A fatal failure in here makes gtest skip the test body, so the tests can use mHub without
    // checking it again.
    void SetUp() override {
        ASSERT_TRUE(hidl_test::serviceManager().ok());
        // Oneway calls back into this process arrive on its thread pool.
        ::android::hardware::ProcessState::self()->startThreadPool();
        std::string instance = hidl_test::uniqueInstance("hub");
        mServer = std::make_unique<hidl_test::ChildProcess>(HUB_SERVER_PATH,
                                                            std::vector<std::string>{instance});
        ASSERT_GT(mServer->pid(), 0);
        mHub = IHub::getService(instance);
        ASSERT_NE(mHub, nullptr);
        // Without this check a hub found in the same process would let the tests pass with nothing
        // sent across.
        ASSERT_TRUE(mHub->isRemote());
    }

    std::unique_ptr<hidl_test::ChildProcess> mServer;
    sp<IHub> mHub;
};

TEST_F(InterfaceReferenceProcessTest, ACallbackPassedAcrossIsCalledBack) {
    sp<Listener> listener = new Listener;
    Return<bool> had = mHub->setListener(listener);
    ASSERT_TRUE(had.isOk());
    EXPECT_FALSE(static_cast<bool>(had));
    // The hub answers true if it had a listener and the call to it was ok. The value itself may
    // arrive later, hence the wait below.
    Return<bool> called = mHub->fire(7);
    ASSERT_TRUE(called.isOk());
    EXPECT_TRUE(static_cast<bool>(called));
    ASSERT_TRUE(mHub->post(listener, 9).isOk());  // oneway, the reference queued with it
    EXPECT_EQ(listener->waitForValues(2), (std::vector<uint32_t>{7, 9}));

    // Null crosses as null: the hub forgets its listener.
    EXPECT_TRUE(static_cast<bool>(mHub->setListener(nullptr)));
    // With no listener kept, fire returns false before calling anyone, so 8 is not sent and the
    // listener still has its two values.
    EXPECT_FALSE(static_cast<bool>(mHub->fire(8)));
    EXPECT_EQ(listener->waitForValues(2).size(), 2u);
}

// The server holds a proxy for the listener. When that proxy is sent back, this process must get
// its own object, not a proxy to itself.
TEST_F(InterfaceReferenceProcessTest, PassedBackToItsOwnProcessItIsTheSameObject) {
    sp<Listener> listener = new Listener;
    sp<IListener> back;
    ASSERT_TRUE(mHub->echo(listener, [&](const sp<IListener>& same) { back = same; }).isOk());
    EXPECT_EQ(back.get(), listener.get());

    // Set to a non-null reference first, so that the null seen afterwards must come from the
    // reply.
    back = listener;
    ASSERT_TRUE(mHub->echo(nullptr, [&](const sp<IListener>& same) { back = same; }).isOk());
    EXPECT_EQ(back, nullptr);
}

class PassthroughArgumentTest : public ::testing::Test {
  protected:
    // Declared before mWrapped because members are initialized in order of declaration and the
    // wrapper is built from this one.
    sp<Hub> mHub = new Hub;
    sp<IHub> mWrapped = ::android::hardware::details::wrapPassthrough<IHub>(mHub);
};

TEST_F(PassthroughArgumentTest, ALocalArgumentReachesTheImplementationWrapped) {
    ASSERT_NE(mWrapped, nullptr);
    ASSERT_NE(mWrapped.get(), static_cast<IHub*>(mHub.get()));
    sp<Listener> listener = new Listener;
    ASSERT_TRUE(mWrapped->setListener(listener).isOk());
    sp<IListener> kept = mHub->kept();
    ASSERT_NE(kept, nullptr);
    // The hub was given a wrapper around the listener, so the pointers differ, yet the wrapper is
    // still an object of this process.
    EXPECT_NE(kept.get(), static_cast<IListener*>(listener.get()));
    EXPECT_FALSE(kept->isRemote());
    ASSERT_TRUE(mWrapped->fire(3).isOk());  // through the wrapper's queue
    EXPECT_EQ(listener->waitForValues(1), (std::vector<uint32_t>{3}));

    // Null and remote references pass unchanged.
    ASSERT_TRUE(mWrapped->setListener(nullptr).isOk());
    EXPECT_EQ(mHub->kept(), nullptr);
    // A proxy needs no wrapper, so the hub must keep this very pointer. Nothing is called on it
    // here.
    sp<IListener> remote = new BpHwListener(new wv_test::RecordingBinder);
    ASSERT_TRUE(mWrapped->setListener(remote).isOk());
    EXPECT_EQ(mHub->kept(), remote);
}

TEST_F(PassthroughArgumentTest, AnArgumentWithoutAWrapperFailsTheCall) {
    // This map is shared by the whole process, so the factory taken out for this test has to be
    // put back.
    auto& factories = ::android::hardware::details::getBsConstructorMap();
    auto factory = factories.get(IListener::descriptor, nullptr);
    ASSERT_TRUE(static_cast<bool>(factory));
    factories.erase(IListener::descriptor);
    sp<Listener> listener = new Listener;
    Return<bool> two = mWrapped->setListener(listener);
    Return<void> oneway = mWrapped->post(listener, 1);
    // Restored before the checks, so that a failing one cannot leave later tests without the
    // factory.
    factories.set(IListener::descriptor, factory);

    // The oneway call reports the failure in its returned status just as the two-way call does,
    // since wrapping fails before the hub is called.
    for (const Status& s : {two.status(), oneway.status()}) {
        EXPECT_EQ(s.exceptionCode(), Status::EX_TRANSACTION_FAILED);
        EXPECT_STREQ(s.exceptionMessage(), "Cannot wrap passthrough interface.");
    }
    EXPECT_EQ(mHub->calls(), 0);
    EXPECT_EQ(mHub->kept(), nullptr);
}

}  // namespace
