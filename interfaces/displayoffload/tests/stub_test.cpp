// The 2.0 stub and passthrough wrapper in one process: every method through
// proxy and stub, the stub's refusals and contract checks, identity, casts,
// trace sections and the passthrough queue.

#include <android/hidl/base/1.0/BnHwBase.h>
#include <cutils/trace.h>
#include <gtest/gtest.h>
#include <hidl/testing/gate.h>
#include <platform/trace/recorder.h>
#include <vendor/vantor_quorvel/displayoffload/2.0/BnHwDisplayOffload.h>
#include <vendor/vantor_quorvel/displayoffload/2.0/BpHwDisplayOffload.h>
#include <vendor/vantor_quorvel/displayoffload/2.0/BsDisplayOffload.h>

#include "round_trip.h"
#include "test_display_offload.h"

namespace {

using namespace wv_test;
using ::android::sp;
using ::android::hardware::hidl_array;
using ::android::hardware::hidl_string;
using ::android::hidl::base::V1_0::IBase;
using Stub = V2_0::BnHwDisplayOffload;

constexpr char kToken20[] = "vendor.vantor_quorvel.displayoffload@2.0::IDisplayOffload";
// Used below as a token the 2.0 stub must refuse, although it differs from the accepted one only
// in the minor version.
constexpr char kToken21[] = "vendor.vantor_quorvel.displayoffload@2.1::IDisplayOffload";
constexpr char kIBase[] = "android.hidl.base@1.0::IBase";
constexpr uint8_t kIBaseHash[32] = {
    0xec, 0x7f, 0xd7, 0x9e, 0xd0, 0x2d, 0xfa, 0x85, 0xbc, 0x49, 0x94, 0x26, 0xad, 0xae, 0x3e, 0xbe,
    0x23, 0xef, 0x05, 0x24, 0xf3, 0xcd, 0x69, 0x57, 0x13, 0x93, 0x24, 0xb8, 0x3b, 0x18, 0xca, 0x4c};

// Calls travel from proxy_ through loop_ and stub_ to impl_, and replies come back the same way.
// The members are initialized in declaration order and each of these four is built from the one
// before, so the order must stay. The fixture is new for each test, which is why a lastCode() of 0
// proves that no recorded call arrived.
class StubTest : public testing::Test {
  protected:
    // With recording on, a status method answers with the digest of the arguments it received.
    sp<TestDisplayOffload> impl_ = new TestDisplayOffload(/*record=*/true);
    sp<Stub> stub_ = new Stub(impl_);
    sp<LoopbackBinder<Stub>> loop_ = new LoopbackBinder<Stub>(stub_);
    sp<V2_0::IDisplayOffload> proxy_ = new V2_0::BpHwDisplayOffload(loop_);
    // Computes what the client itself sent.
    sp<TestDisplayOffload> local_ = new TestDisplayOffload(/*record=*/true);

    // Hands a hand-made request to the stub; returns its status.
    status_t Dispatch(uint32_t code, Parcel& request, bool* replied) {
        Parcel received, reply;
        Deliver(request, &received);
        *replied = false;
        // The callback runs only when the stub sends a reply, so the flag tells a refusal from an
        // answered call independently of the returned status.
        return stub_->onTransact(code, received, &reply, 0, [&](Parcel&) { *replied = true; });
    }
};

// The digest covers the request's bytes but not its transaction code, so the code is compared
// separately after each call. Together they show that the right method was reached with the right
// arguments.
TEST_F(StubTest, EveryStatusMethodDeliversByteEqualRecords) {
    ExpectByteEqualDelivery(*proxy_, *local_,
                            [&](const StatusCase& c) { EXPECT_EQ(impl_->lastCode(), c.code); });
}

// These methods return no digest, so their results are compared with the samples of a second
// instance, which holds the same constant values as the one behind the stub.
TEST_F(StubTest, ValueVoidAndCallbackMethodsCarryTheirResults) {
    const Samples& s = local_->samples();
    EXPECT_EQ(static_cast<int32_t>(proxy_->fetchDisplayBrightnessValue()), s.brightness);
    EXPECT_EQ(static_cast<float>(proxy_->fetchDisplayBrightnessValueFloat()), s.brightnessFloat);
    EXPECT_TRUE(proxy_->endDisplayControl().isOk());
    EXPECT_EQ(impl_->lastCode(), 4u);
    EXPECT_TRUE(proxy_->endRendering().isOk());
    EXPECT_EQ(impl_->lastCode(), 8u);

    // An ASSERT inside a lambda leaves only the lambda, and a callback that is not run checks
    // nothing. The counter, expected to be 3 at the end, shows that all three ran.
    int calls = 0;
    EXPECT_TRUE(proxy_
                    ->fetchDataSnapshot([&](const hidl_vec<V1_0::KeyValuePair>& v) {
                        ++calls;
                        ASSERT_EQ(v.size(), 2u);
                        EXPECT_EQ(v[0].key, s.snapshot[0].key);
                        EXPECT_EQ(v[1].value, s.snapshot[1].value);
                    })
                    .isOk());
    EXPECT_TRUE(proxy_
                    ->evaluateBinding(4,
                                      [&](V2_0::Status st, const auto& v) {
                                          ++calls;
                                          // The test implementation returns the binding id as the
                                          // status, so asking for binding 4 yields FAILED, whose
                                          // value is 4.
                                          EXPECT_EQ(st, V2_0::Status::FAILED);
                                          EXPECT_EQ(v.size(), 2u);
                                      })
                    .isOk());
    EXPECT_TRUE(proxy_
                    ->readFramebuffer([&](V2_0::Status st, const V2_0::BitmapDrawable& d) {
                        ++calls;
                        EXPECT_EQ(st, V2_0::Status::SUCCESS);
                        EXPECT_EQ(d.id, s.framebuffer.id);
                        EXPECT_EQ(d.bitmap.rowBytes, 128u);
                        // 32 rows of 128 bytes, the size of the sample's memory file.
                        EXPECT_EQ(d.bitmap.memory.size(), 4096u);
                        EXPECT_EQ(d.bitmap.memory.name(), "ashmem");
                        ASSERT_NE(d.bitmap.memory.handle(), nullptr);
                        // Only the count is compared, because a descriptor's number may change on
                        // its way to the receiver.
                        EXPECT_EQ(d.bitmap.memory.handle()->numFds, 1);
                    })
                    .isOk());
    EXPECT_EQ(calls, 3);
}

// Code 1 takes no arguments, so the token is the only thing that can cause the refusal. Neither a
// later minor version nor the base interface is accepted in place of the stub's own name.
TEST_F(StubTest, WrongTokenIsRefusedWithoutReply) {
    for (const char* token : {kToken21, kIBase}) {
        Parcel request;
        request.writeInterfaceToken(token);
        bool replied = true;
        EXPECT_EQ(Dispatch(1, request, &replied), ::android::BAD_TYPE);
        EXPECT_FALSE(replied);
    }
    EXPECT_EQ(impl_->lastCode(), 0u);
}

TEST_F(StubTest, UnreadableArgumentsNeverReachTheImplementation) {
    // Code 22 expects a StaticText record after the token; here the request ends first.
    Parcel truncated;
    truncated.writeInterfaceToken(kToken20);
    bool replied = true;
    EXPECT_NE(Dispatch(22, truncated, &replied), ::android::OK);
    EXPECT_FALSE(replied);

    // A vector header whose count disagrees with its child's length.
    Parcel lying;
    lying.writeInterfaceToken(kToken20);
    // The vector's 16-byte header says three one-byte elements, while the child buffer below is
    // written with a length of 2. The stub must compare the two before handing the vector on.
    hidl_vec<uint8_t> command = {1, 2, 3};
    size_t h = 0, child = 0;
    lying.writeBuffer(&command, 16, &h);
    lying.writeEmbeddedBuffer(command.data(), 2, &child, h, 0);
    EXPECT_EQ(Dispatch(35, lying, &replied), ::android::BAD_VALUE);
    // A count whose byte length is far beyond any child: refused the same way.
    Parcel huge;
    huge.writeInterfaceToken(kToken20);
    uint8_t header[16] = {};
    const uint32_t count = 0xffffffffu;
    // The element count lies at offset 8 of the header, behind the 8-byte pointer. Here it claims
    // 4294967295 bytes against a child of 3.
    std::memcpy(header + 8, &count, 4);
    huge.writeBuffer(header, 16, &h);
    huge.writeEmbeddedBuffer(command.data(), 3, &child, h, 0);
    EXPECT_EQ(Dispatch(35, huge, &replied), ::android::BAD_VALUE);
    // Has to come before the valid call below, which sets the code to 1.
    EXPECT_EQ(impl_->lastCode(), 0u);

    // A method without arguments needs nothing after the token.
    Parcel bare;
    bare.writeInterfaceToken(kToken20);
    EXPECT_EQ(Dispatch(1, bare, &replied), ::android::OK);
    EXPECT_TRUE(replied);
    EXPECT_EQ(impl_->lastCode(), 1u);
}

// The stub's own codes run from 1 to 35. The expected status is whatever a plain base stub over
// the same object gives for an identical request, so the test fixes the delegation and not a
// particular error.
TEST_F(StubTest, OtherCodesGoToTheBaseStubUnchanged) {
    sp<::android::hidl::base::V1_0::BnHwBase> base =
        new ::android::hidl::base::V1_0::BnHwBase(impl_);
    // Code 36 is the first one past the interface's last method, and 0 the one just before its
    // first.
    for (uint32_t code : {0u, 36u, 0x7fffu}) {
        Parcel a, b, ra, rb;
        a.writeInterfaceToken(kToken20);
        b.writeInterfaceToken(kToken20);
        Parcel ia, ib;
        Deliver(a, &ia);
        Deliver(b, &ib);
        EXPECT_EQ(stub_->onTransact(code, ia, &ra, 0, nullptr),
                  base->onTransact(code, ib, &rb, 0, nullptr))
            << code;
    }
}

// Runs the same checks on the implementation itself and on the proxy, so a local call and one
// through the stub have to agree. Names and hashes run from the most derived interface to the
// base, and the two lists match by index.
TEST_F(StubTest, IdentityAndChainsLocallyAndThroughTheProxy) {
    for (const sp<V2_0::IDisplayOffload>& object : {sp<V2_0::IDisplayOffload>(impl_), proxy_}) {
        std::vector<std::string> chain;
        object->interfaceChain([&](const hidl_vec<hidl_string>& c) {
            // Copied into std::string because the vector is only lent to the callback.
            for (const auto& d : c) chain.push_back(d);
        });
        EXPECT_EQ(chain, (std::vector<std::string>{kToken20, kIBase}));
        std::vector<std::vector<uint8_t>> hashes;
        object->getHashChain([&](const hidl_vec<hidl_array<uint8_t, 32>>& c) {
            for (const auto& h : c) hashes.emplace_back(h.data(), h.data() + 32);
        });
        ASSERT_EQ(hashes.size(), 2u);
        EXPECT_EQ(hashes[0], std::vector<uint8_t>(32, 0));
        EXPECT_EQ(hashes[1], std::vector<uint8_t>(kIBaseHash, kIBaseHash + 32));
        hidl_string descriptor;
        object->interfaceDescriptor([&](const hidl_string& d) { descriptor = d; });
        EXPECT_EQ(descriptor, kToken20);
    }
    EXPECT_STREQ(V2_0::IDisplayOffload::descriptor, kToken20);
    EXPECT_FALSE(impl_->isRemote());
    EXPECT_TRUE(proxy_->isRemote());
}

TEST_F(StubTest, DebugInfoReportsThe32BitArchitecture) {
    // Starts at a value the test does not expect, so a callback that is not run fails the
    // comparison below.
    int32_t arch = -1;
    proxy_->getDebugInfo([&](const ::android::hidl::base::V1_0::DebugInfo& info) {
        arch = static_cast<int32_t>(info.arch);
    });
    EXPECT_EQ(arch, 2);
    EXPECT_TRUE(proxy_->ping().isOk());
}

// A cast asks the object for its interface chain. A local match comes back as the same object, a
// chain without the 2.0 name gives null, and a null input gives null.
TEST_F(StubTest, CastsAcrossTheBaseAndTheInterface) {
    sp<IBase> asBase = impl_;
    sp<V2_0::IDisplayOffload> local = V2_0::IDisplayOffload::castFrom(asBase);
    EXPECT_EQ(local.get(), impl_.get());
    EXPECT_EQ(static_cast<sp<V2_0::IDisplayOffload>>(
                  V2_0::IDisplayOffload::castFrom(sp<V2_0::IDisplayOffload>(impl_)))
                  .get(),
              impl_.get());
    // A bare base object, whose chain does not contain the 2.0 interface.
    sp<IBase> other = new IBase;
    EXPECT_EQ(static_cast<sp<V2_0::IDisplayOffload>>(V2_0::IDisplayOffload::castFrom(other)),
              nullptr);
    EXPECT_EQ(static_cast<sp<V2_0::IDisplayOffload>>(V2_0::IDisplayOffload::castFrom(sp<IBase>())),
              nullptr);
    // A remote object cast from the base gets a new proxy of its own.
    sp<IBase> remoteBase = proxy_;
    sp<V2_0::IDisplayOffload> remote = V2_0::IDisplayOffload::castFrom(remoteBase);
    ASSERT_NE(remote, nullptr);
    EXPECT_TRUE(remote->isRemote());
    // A chain query that fails in transport is handed back, not turned into null.
    sp<RecordingBinder> dead = new RecordingBinder;
    // Makes the chain query itself fail. The caller can then tell a dead peer from an object of
    // another type, which a plain null would hide.
    dead->transactResult = ::android::DEAD_OBJECT;
    sp<IBase> deadBase = new V2_0::BpHwDisplayOffload(dead);
    auto failed = V2_0::IDisplayOffload::castFrom(deadBase);
    // Checking the result is also required: a failed Return that is destroyed unchecked can end
    // the process.
    EXPECT_FALSE(failed.isOk());
    EXPECT_TRUE(failed.isDeadObject());
}

// The sections nest, so the server's begin event follows the client's within one call. The
// passthrough wrapper makes one section of its own, without a client or server side.
TEST_F(StubTest, TraceSectionsNameInterfaceMethodAndSide) {
    // An implementation that does not record, so that only these calls trace.
    sp<TestDisplayOffload> quiet = new TestDisplayOffload(false);
    sp<V2_0::IDisplayOffload> proxy =
        new V2_0::BpHwDisplayOffload(new LoopbackBinder<Stub>(new Stub(quiet)));
    sp<V2_0::IDisplayOffload> passthrough = new V2_0::BsDisplayOffload(quiet);
    // Opened after the objects are built, so nothing from their construction is in the list.
    platform::trace::ScopedRecording recording(ATRACE_TAG_HAL);
    ASSERT_TRUE(proxy->addStaticText(local_->samples().staticText).isOk());
    ASSERT_TRUE(passthrough->evaluateBinding(1, [](auto, const auto&) {}).isOk());
    std::vector<std::string> begins;
    for (const auto& e : platform::trace::Events()) {
        if (e.kind == platform::trace::EventKind::kBegin) begins.push_back(e.name);
    }
    EXPECT_EQ(begins,
              (std::vector<std::string>{"HIDL::IDisplayOffload::addStaticText::client",
                                        "HIDL::IDisplayOffload::addStaticText::server",
                                        "HIDL::IDisplayOffload::evaluateBinding::passthrough"}));
}

using StubDeathTest = StubTest;

// Each death runs in a child process, so the parent's objects survive and the loop can go on. The
// mode is set in the parent beforehand and is already in place when the child makes the call.
TEST_F(StubDeathTest, CallbackMustBeCalledExactlyOnce) {
    struct Case {
        TestDisplayOffload::Callbacks mode;
        const char* message;
    } cases[] = {
        {TestDisplayOffload::Callbacks::kNever,
         "evaluateBinding: _hidl_cb not called, but must be called once."},
        {TestDisplayOffload::Callbacks::kTwice,
         "evaluateBinding: _hidl_cb called a second time, but must be called once."},
    };
    for (const Case& c : cases) {
        impl_->setCallbacks(c.mode);
        EXPECT_DEATH(
            (void)proxy_->evaluateBinding(1, [](auto, const auto&) {}),
            std::string("vendor.vantor_quorvel.displayoffload@2.0::DisplayOffload.*") + c.message);
    }
    // The other two callback methods must enforce the same rule; one is tried with a missing call
    // and one with a second call.
    impl_->setCallbacks(TestDisplayOffload::Callbacks::kNever);
    EXPECT_DEATH((void)proxy_->fetchDataSnapshot([](const auto&) {}),
                 "fetchDataSnapshot: _hidl_cb not called, but must be called once.");
    impl_->setCallbacks(TestDisplayOffload::Callbacks::kTwice);
    EXPECT_DEATH((void)proxy_->readFramebuffer([](auto, const auto&) {}),
                 "readFramebuffer: _hidl_cb called a second time, but must be called once.");
}

// Holds the passthrough wrapper's thread in its first queued task.
class BlockingDisplayOffload : public TestDisplayOffload {
  public:
    BlockingDisplayOffload() : TestDisplayOffload(false) {}
    Return<void> notifySyspropsChanged() override {
        gate.Enter();
        return ::android::hardware::Void();
    }
    // Public so that the test can wait until the task has started and release it at the end.
    hidl_test::Gate gate;
};

// The first task occupies the wrapper's thread. Waiting until it has been entered ensures that it
// has left the queue, so that exactly 3000 further tasks fit and the next one is refused.
TEST(PassthroughTest, OnewayQueueRefusesBeyond3000WaitingTasks) {
    sp<BlockingDisplayOffload> impl = new BlockingDisplayOffload;
    sp<V2_0::IDisplayOffload> bs = new V2_0::BsDisplayOffload(impl);
    ASSERT_TRUE(bs->notifySyspropsChanged().isOk());
    // Without this wait the first task might still be queued and take one of the 3000 places.
    ASSERT_TRUE(impl->gate.WaitEntered());
    int accepted = 0;
    ::android::hardware::Return<void> last = ::android::hardware::Void();
    // The bound of 4000 ends the loop even if no call is refused, and the count below then fails.
    for (int i = 0; i < 4000; ++i) {
        last = bs->notifySyspropsChanged();
        if (!last.isOk()) break;
        // Reached only for accepted tasks, so the refused call is not counted.
        ++accepted;
    }
    EXPECT_EQ(accepted, 3000);
    EXPECT_EQ(last.status().exceptionCode(), -129);
    EXPECT_STREQ(last.status().exceptionMessage(),
                 "Passthrough oneway function queue exceeds maximum size.");
    // Releases the held thread so that it can work off the queue.
    impl->gate.Open();
}

// Answers reset with a failed call, which no implementation may do.
class FailingReset : public TestDisplayOffload {
  public:
    FailingReset() : TestDisplayOffload(false) {}
    ::android::hardware::Return<V2_0::Status> reset() override {
        return ::android::hardware::Status::fromExceptionCode(-3, "broken");
    }
};

// isOk() does not read the value, so the abort has to come from the wrapper, which takes the
// status out of the implementation's failed answer.
TEST(PassthroughDeathTest, FailedCallOfTheImplementationEndsTheProcess) {
    sp<V2_0::IDisplayOffload> bs = new V2_0::BsDisplayOffload(new FailingReset);
    EXPECT_DEATH((void)bs->reset().isOk(), "Attempted to retrieve value from failed HIDL call");
}

// Both implementations get the same samples and answer with digests, so equal answers mean the
// wrapper passed the arguments on unchanged.
TEST(PassthroughTest, ForwardsOnTheCallersThread) {
    sp<TestDisplayOffload> impl = new TestDisplayOffload(true);
    sp<TestDisplayOffload> local = new TestDisplayOffload(true);
    sp<V2_0::IDisplayOffload> bs = new V2_0::BsDisplayOffload(impl);
    for (const StatusCase& c : StatusCases()) {
        EXPECT_EQ(static_cast<V2_0::Status>(c.call(*bs, local->samples())),
                  static_cast<V2_0::Status>(c.call(*local, local->samples())))
            << c.name;
    }
    std::vector<std::string> chain;
    // The chain seen through the wrapper ends up the same as the implementation's own.
    bs->interfaceChain([&](const auto& c) {
        for (const auto& d : c) chain.push_back(d);
    });
    EXPECT_EQ(chain, (std::vector<std::string>{kToken20, kIBase}));
}

}  // namespace
