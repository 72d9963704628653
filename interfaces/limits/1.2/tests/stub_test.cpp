// The 1.2 library in one process: stub contract checks, casts, the
// passthrough wrapper's trace sections, callback wrapping and queue.

#include <cutils/trace.h>
#include <gtest/gtest.h>
#include <hidl/HidlPassthroughSupport.h>
#include <hidl/Static.h>
#include <hidl/testing/gate.h>
#include <hidl/testing/recorder.h>
#include <hidl/testing/wire_support.h>
#include <platform/trace/recorder.h>
#include <utils/misc.h>
#include <vendor/wlx/hardware/limits/1.1/BpHwLimitsCallback.h>
#include <vendor/wlx/hardware/limits/1.2/BnHwLimits.h>
#include <vendor/wlx/hardware/limits/1.2/BpHwLimits.h>
#include <vendor/wlx/hardware/limits/1.2/BsLimits.h>

#include "test_limits.h"

namespace {

using namespace limits_test;
using ::android::hardware::hidl_handle;
using ::android::hardware::hidl_vec;
using ::android::hardware::Status;
using ::android::hidl::base::V1_0::IBase;
using Stub = V1_2::BnHwLimits;

// Joins proxy, stub and implementation in one process: a call on proxy_ is written to a parcel,
// dispatched by the stub and lands in impl_, which the tests can inspect directly. impl_ must stay
// declared before proxy_, whose initializer uses it.
class LimitsStubTest : public testing::Test {
  protected:
    sp<TestLimits> impl_ = new TestLimits;
    sp<V1_2::ILimits> proxy_ =
        new V1_2::BpHwLimits(new wv_test::LoopbackBinder<Stub>(new Stub(impl_)));
};

// Calls the six methods in the order of their transaction codes, so the list recorded by the
// implementation must read 1 to 6. A proxy and stub that disagree on a code show up as a wrong or
// missing entry.
TEST_F(LimitsStubTest, EveryMethodThroughProxyAndStub) {
    std::vector<double> headrooms;
    ASSERT_TRUE(proxy_->getThermalHeadRoom([&](auto, double h) { headrooms.push_back(h); }).isOk());
    ASSERT_TRUE(proxy_->startHeadRoomCalculation().isOk());
    ASSERT_TRUE(proxy_->stopHeadRoomCalculation().isOk());
    sp<TestCallback> callback = new TestCallback;
    std::vector<std::string> messages;
    // Copies each status message into a std::string, so the texts outlive the callback and their
    // order shows which call produced which.
    auto keep = [&](const ThermalStatus& s) { messages.push_back(s.debugMessage); };
    ASSERT_TRUE(
        proxy_->registerMitigationCallback(V1_1::MitigationType::MODEM, callback, keep).isOk());
    // Through the stub of this process the callback arrives as itself.
    EXPECT_EQ(impl_->callback().get(), callback.get());
    ASSERT_TRUE(proxy_->unregisterMitigationCallback(callback, keep).isOk());
    ASSERT_TRUE(proxy_
                    ->getCurrentThermalHeadRoom(V1_2::TemperatureType::GPU, 3, 4,
                                                [&](auto, double h) { headrooms.push_back(h); })
                    .isOk());
    EXPECT_EQ(impl_->codes(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(messages, (std::vector<std::string>{"registered", "unregistered"}));
    // The first value comes from getThermalHeadRoom and the second from getCurrentThermalHeadRoom,
    // the two calls that append to this vector.
    EXPECT_EQ(headrooms, (std::vector<double>{0.5, Headroom(V1_2::TemperatureType::GPU, 3, 4)}));
    EXPECT_EQ(callback->waitFor(1), std::vector<V1_1::MitigationType>{V1_1::MitigationType::MODEM});
}

// Separates three outcomes of castFrom: the object itself when it is a local 1.2 implementation,
// an ok but null result when the chain lacks 1.2, and an error when the chain cannot be read.
TEST_F(LimitsStubTest, CastsFindTheVersionInTheChain) {
    sp<V1_0::ILimits> asOld = impl_;
    // Comparing raw pointers shows that a local object is cast in place, with no proxy or wrapper
    // around it.
    EXPECT_EQ(static_cast<sp<V1_2::ILimits>>(V1_2::ILimits::castFrom(asOld)).get(), impl_.get());
    sp<V1_1::ILimits> older = new TestLimits11;
    auto none = V1_2::ILimits::castFrom(older, true);
    ASSERT_TRUE(none.isOk());
    EXPECT_EQ(static_cast<sp<V1_2::ILimits>>(none), nullptr);
    // A chain query that fails is handed back when errors are emitted.
    sp<wv_test::RecordingBinder> dead = new wv_test::RecordingBinder;
    // Makes transactions on this binder fail, so the chain query behind the cast fails too. With
    // the `true` passed to castFrom that failure reaches the caller instead of looking like a
    // missing version.
    dead->transactResult = ::android::DEAD_OBJECT;
    sp<V1_1::ILimits> gone = new V1_1::BpHwLimits(dead);
    auto failed = V1_2::ILimits::castFrom(gone, true);
    EXPECT_FALSE(failed.isOk());
    EXPECT_TRUE(failed.isDeadObject());
}

TEST_F(LimitsStubTest, DebugInfoReportsThe32BitArchitecture) {
    using ::android::hidl::base::V1_0::DebugInfo;
    // One answer is taken straight from the implementation and one through proxy and stub. The pid
    // and pointer are checked only on the direct one; the architecture must be the same in both.
    DebugInfo local, remote;
    ASSERT_TRUE(impl_->getDebugInfo([&](const DebugInfo& i) { local = i; }).isOk());
    ASSERT_TRUE(proxy_->getDebugInfo([&](const DebugInfo& i) { remote = i; }).isOk());
    EXPECT_EQ(local.pid, -1);
    EXPECT_EQ(local.ptr, 0u);
    for (const DebugInfo& i : {local, remote}) EXPECT_EQ(i.arch, DebugInfo::Architecture::IS_32BIT);
}

using LimitsStubDeathTest = LimitsStubTest;

// EXPECT_DEATH runs the call in a child process, so the abort leaves this process and impl_ usable
// for the next case. The mode has to be set before the macro for the child to see it.
TEST_F(LimitsStubDeathTest, CallbackOnceAndAGoodStatusOrTheProcessEnds) {
    // `message` is a regular expression searched for in the child's error output, which is why
    // `.*` can bridge text that is not spelled out.
    struct Case {
        TestLimits::Callbacks mode;
        const char* message;
    } cases[] = {
        {TestLimits::Callbacks::kNever,
         "vendor.wlx.hardware.limits@1.2::Limits.*getCurrentThermalHeadRoom: _hidl_cb not called, "
         "but must be called once."},
        {TestLimits::Callbacks::kTwice,
         "vendor.wlx.hardware.limits@1.2::Limits.*getCurrentThermalHeadRoom: _hidl_cb called a "
         "second time, but must be called once."},
        {TestLimits::Callbacks::kFailed, "Failed HIDL return status not checked.*broken"},
    };
    for (const Case& c : cases) {
        impl_->setCallbacks(c.mode);
        EXPECT_DEATH((void)proxy_->getCurrentThermalHeadRoom(V1_2::TemperatureType::CPU, 0, 0,
                                                             [](auto, auto) {}),
                     c.message);
    }
}

// The wrapper the runtime makes from the library's factory, as a process
// that loads the implementation in-process gets it.
sp<V1_2::ILimits> Passthrough(const sp<V1_2::ILimits>& impl) {
    // wrapPassthrough chooses the wrapper through the factory registered for the object's
    // interface. The cast check shows that a BsLimits came back and not the bare implementation,
    // without which the passthrough tests would exercise no wrapper.
    sp<V1_2::ILimits> bs = ::android::hardware::details::wrapPassthrough(impl);
    EXPECT_NE(dynamic_cast<V1_2::BsLimits*>(bs.get()), nullptr);
    return bs;
}

std::vector<std::string> LimitsSections() {
    std::vector<std::string> begins;
    for (const auto& e : platform::trace::Events()) {
        // rfind with position 0 can match only at the start, so this is a prefix test. The
        // trailing colons matter: a section named "HIDL::ILimitsCallback::..." is left out.
        if (e.kind == platform::trace::EventKind::kBegin && e.name.rfind("HIDL::ILimits::", 0) == 0)
            begins.push_back(e.name);
    }
    return begins;
}

// The order of the calls must stay the same as the order of the names in the expected list,
// because the two vectors are compared element by element. A missing, extra or swapped section
// fails the test.
TEST(LimitsPassthroughTest, EveryMethodOpensItsSection) {
    sp<TestLimits> impl = new TestLimits;
    sp<V1_2::ILimits> bs = Passthrough(impl);
    sp<TestCallback> callback = new TestCallback;
    // Started after the wrapper and callback exist, so only the calls below are recorded.
    platform::trace::ScopedRecording recording(ATRACE_TAG_HAL);
    auto ignore = [](auto&&...) {};
    ASSERT_TRUE(bs->getThermalHeadRoom(ignore).isOk());
    ASSERT_TRUE(bs->startHeadRoomCalculation().isOk());
    ASSERT_TRUE(bs->stopHeadRoomCalculation().isOk());
    ASSERT_TRUE(bs->registerMitigationCallback(V1_1::MitigationType::CPU, callback, ignore).isOk());
    ASSERT_TRUE(bs->unregisterMitigationCallback(callback, ignore).isOk());
    ASSERT_TRUE(bs->getCurrentThermalHeadRoom(V1_2::TemperatureType::CPU, 1, 2, ignore).isOk());
    ASSERT_TRUE(bs->interfaceChain(ignore).isOk());
    ASSERT_TRUE(bs->debug(hidl_handle(), {}).isOk());
    ASSERT_TRUE(bs->interfaceDescriptor(ignore).isOk());
    ASSERT_TRUE(bs->getHashChain(ignore).isOk());
    ASSERT_TRUE(bs->ping().isOk());
    ASSERT_TRUE(bs->getDebugInfo(ignore).isOk());
    // isOk() tells that the call went through, not what bool it returned, so the null recipient's
    // result plays no part here.
    ASSERT_TRUE(bs->linkToDeath(nullptr, 0).isOk());
    ASSERT_TRUE(bs->unlinkToDeath(nullptr).isOk());
    ASSERT_TRUE(bs->notifySyspropsChanged().isOk());
    std::vector<std::string> expected;
    for (const char* m :
         {"getThermalHeadRoom", "startHeadRoomCalculation", "stopHeadRoomCalculation",
          "registerMitigationCallback", "unregisterMitigationCallback", "getCurrentThermalHeadRoom",
          "interfaceChain", "debug", "interfaceDescriptor", "getHashChain", "ping", "getDebugInfo",
          "linkToDeath", "unlinkToDeath", "notifySyspropsChanged"}) {
        expected.push_back(std::string("HIDL::ILimits::") + m + "::passthrough");
    }
    EXPECT_EQ(LimitsSections(), expected);
}

TEST(LimitsPassthroughTest, AnInProcessCallbackReachesTheImplementationWrapped) {
    sp<TestLimits> impl = new TestLimits;
    sp<V1_2::ILimits> bs = Passthrough(impl);
    sp<TestCallback> callback = new TestCallback;
    ASSERT_TRUE(
        bs->registerMitigationCallback(V1_1::MitigationType::DISPLAY, callback, [](const auto&) {
          }).isOk());
    // What the implementation received must differ from the caller's object yet still be local,
    // which together identify a wrapper. The wait below then shows that calls on the wrapper reach
    // the original callback.
    sp<V1_1::ILimitsCallback> kept = impl->callback();
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept.get(), callback.get());
    EXPECT_FALSE(kept->isRemote());
    EXPECT_EQ(callback->waitFor(1),
              std::vector<V1_1::MitigationType>{V1_1::MitigationType::DISPLAY});
    // A remote callback is passed on unchanged.
    sp<V1_1::ILimitsCallback> remote = new V1_1::BpHwLimitsCallback(new wv_test::RecordingBinder);
    ASSERT_TRUE(bs->registerMitigationCallback(V1_1::MitigationType::NONE, remote, [](const auto&) {
                  }).isOk());
    EXPECT_EQ(impl->callback(), remote);
}

// Removes the callback interface's factory so that wrapping fails, then expects both methods to
// return an error before anything reaches the implementation or the caller's status callback.
TEST(LimitsPassthroughTest, ACallbackWithoutAWrapperFailsTheCall) {
    sp<TestLimits> impl = new TestLimits;
    sp<V1_2::ILimits> bs = Passthrough(impl);
    auto& factories = ::android::hardware::details::getBsConstructorMap();
    // The constructor map is shared by the whole process, so the factory is kept here to be put
    // back.
    auto factory = factories.get(V1_1::ILimitsCallback::descriptor, nullptr);
    ASSERT_TRUE(static_cast<bool>(factory));
    factories.erase(V1_1::ILimitsCallback::descriptor);
    sp<TestCallback> callback = new TestCallback;
    bool called = false;
    auto reg = bs->registerMitigationCallback(V1_1::MitigationType::CPU, callback,
                                              [&](const auto&) { called = true; });
    auto unreg = bs->unregisterMitigationCallback(callback, [&](const auto&) { called = true; });
    // Restored before the expectations are evaluated, so the tests that follow find the map
    // complete whatever the outcome here.
    factories.set(V1_1::ILimitsCallback::descriptor, factory);
    for (const Status& s : {reg.status(), unreg.status()}) {
        EXPECT_EQ(s.exceptionCode(), -129);
        EXPECT_STREQ(s.exceptionMessage(), "Cannot wrap passthrough interface.");
    }
    EXPECT_FALSE(called);
    EXPECT_TRUE(impl->codes().empty());
}

// Holds the wrapper's queue thread in the first queued task.
class BlockingLimits : public TestLimits {
  public:
    // This is the oneway method that the wrapper puts on its queue, so blocking in it stalls the
    // queue thread while callers carry on.
    Return<void> notifySyspropsChanged() override {
        gate.Enter();
        return Void();
    }
    hidl_test::Gate gate;
};

TEST(LimitsPassthroughTest, TheQueueHolds3000Calls) {
    sp<BlockingLimits> impl = new BlockingLimits;
    sp<V1_2::ILimits> bs = Passthrough(impl);
    ASSERT_TRUE(bs->notifySyspropsChanged().isOk());
    // Waits until the queue thread has taken the first task and is held in it. Without this the
    // task could still occupy a place in the queue, and only 2999 further calls would fit.
    ASSERT_TRUE(impl->gate.WaitEntered());
    int accepted = 0;
    Return<void> last = Void();
    // One attempt more than the limit: calls 0 to 2999 are accepted and call 3000 is refused. The
    // bound also ends the loop if nothing is refused, and the count of 3001 then fails the check.
    for (int i = 0; i < 3001; ++i) {
        last = bs->notifySyspropsChanged();
        if (!last.isOk()) break;
        ++accepted;
    }
    EXPECT_EQ(accepted, 3000);
    EXPECT_EQ(last.status().exceptionCode(), -129);
    EXPECT_STREQ(last.status().exceptionMessage(),
                 "Passthrough oneway function queue exceeds maximum size.");
    // Releases the queue thread, which would otherwise stay blocked in the first task.
    impl->gate.Open();
}

// Allocated once and never deleted, so a callback that runs on another thread while the process
// exits still finds a live recorder.
hidl_test::Recorder<int>& SyspropChanges() {
    static auto* changes = new hidl_test::Recorder<int>;
    return *changes;
}

// The property-change hook takes a plain function, which cannot capture a test's locals, hence the
// process-wide recorder.
void OnSyspropChange() { SyspropChanges().Add(1); }

TEST(LimitsPassthroughTest, AQueuedCallRunsTheSyspropCallbacks) {
    ::android::add_sysprop_change_callback(OnSyspropChange, 0);
    sp<V1_2::ILimits> bs = Passthrough(new TestLimits);
    // Waiting for zero entries returns at once with the present count. Using it as the baseline
    // keeps changes recorded earlier from satisfying the wait below, which needs one entry more
    // because the call runs later on the queue thread.
    size_t before = SyspropChanges().WaitFor(0).size();
    ASSERT_TRUE(bs->notifySyspropsChanged().isOk());
    EXPECT_EQ(SyspropChanges().WaitFor(before + 1).size(), before + 1);
}

}  // namespace
