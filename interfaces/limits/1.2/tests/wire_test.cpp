// What the 1.2 proxy and stub put on the wire, read back item by item with
// the parcel framing, and how each side refuses what it must not accept.

#include <gtest/gtest.h>
#include <android/hardware/thermal/1.0/hwtypes.h>
#include <hidl/testing/wire_support.h>
#include <vendor/wlx/hardware/limits/1.2/BnHwLimits.h>
#include <vendor/wlx/hardware/limits/1.2/BpHwLimits.h>

#include <cstring>

#include "test_limits.h"

namespace {

using namespace limits_test;
using ::android::hardware::Parcel;
using ::android::hardware::Status;
using wv_test::RecordingBinder;
using wv_test::WireBuffer;
using wv_test::WireReader;

// A request opens with the token of the interface version that declares the method, which need not
// be the version of the object called. That is why three tokens are needed to test one proxy.
constexpr char kToken10[] = "vendor.wlx.hardware.limits@1.0::ILimits";
constexpr char kToken11[] = "vendor.wlx.hardware.limits@1.1::ILimits";
constexpr char kToken12[] = "vendor.wlx.hardware.limits@1.2::ILimits";

// Copies instead of casting, so the offset needs no alignment. The size is not checked here, so
// callers have to assert it first.
uint32_t At(const std::vector<uint8_t>& bytes, size_t offset) {
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

// A code-6 reply as the stub writes it: status, record, headroom.
void WriteHeadroomReply(Parcel* p, const char* message, double headroom) {
    ::android::hardware::writeToParcel(Status::ok(), p);
    ThermalStatus status = TestLimits::Status(message);
    size_t handle = 0;
    // The struct goes in as one buffer, and its handle lets the next call attach the message text
    // as a child of that buffer.
    p->writeBuffer(&status, sizeof(status), &handle);
    ::android::hardware::thermal::V1_0::writeEmbeddedToParcel(status, p, handle, 0);
    p->writeDouble(headroom);
}

// The arguments are picked to expose a wrong width or sign: 0xfffffffe would read as -2 if taken
// as signed, while -1 and -7 have to come back negative.
TEST(LimitsWireTest, Code6RequestIsTokenThenThreeWords) {
    sp<RecordingBinder> binder = new RecordingBinder;
    binder->writeReply = [](Parcel* p) { WriteHeadroomReply(p, "fine", 2.25); };
    sp<V1_2::ILimits> proxy = new V1_2::BpHwLimits(binder);
    int calls = 0;
    auto ret = proxy->getCurrentThermalHeadRoom(V1_2::TemperatureType::UNKNOWN, 0xfffffffeu, -7,
                                                [&](const ThermalStatus& s, double headroom) {
                                                    ++calls;
                                                    EXPECT_EQ(s.code, ThermalStatusCode::SUCCESS);
                                                    EXPECT_EQ(s.debugMessage, "fine");
                                                    EXPECT_EQ(headroom, 2.25);
                                                });
    ASSERT_TRUE(ret.isOk()) << ret.description();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(binder->code, 6u);
    // Flags of 0 mean a blocking transaction, which a call that returns results has to be.
    EXPECT_EQ(binder->flags, 0u);
    WireReader wire(binder->request);
    EXPECT_EQ(wire.Token(), kToken12);
    EXPECT_EQ(static_cast<int32_t>(wire.U32()), -1);
    EXPECT_EQ(wire.U32(), 0xfffffffeu);
    EXPECT_EQ(static_cast<int32_t>(wire.U32()), -7);
    EXPECT_TRUE(wire.AtEnd());
    EXPECT_TRUE(wire.ok());
}

class LimitsStubWireTest : public testing::Test {
  protected:
    // Hands `request` to the stub; the reply's bytes when it was sent.
    ::android::status_t Dispatch(uint32_t code, Parcel& request, std::vector<uint8_t>* reply) {
        Parcel received, written;
        wv_test::Deliver(request, &received);
        return stub_->onTransact(code, received, &written, 0, [&](Parcel& r) {
            reply->assign(r.data(), r.data() + r.dataSize());
        });
    }

    // Members are built in declaration order and stub_ wraps impl_, so impl_ has to stay first. A
    // new fixture is made for each test, so the list of codes starts empty.
    sp<TestLimits> impl_ = new TestLimits;
    sp<V1_2::BnHwLimits> stub_ = new V1_2::BnHwLimits(impl_);
};

TEST_F(LimitsStubWireTest, Code6ReplyIsStatusRecordWithItsMessageThenTheDouble) {
    Parcel request;
    request.writeInterfaceToken(kToken12);
    request.writeInt32(static_cast<int32_t>(V1_2::TemperatureType::SKIN));
    request.writeUint32(20);
    request.writeInt32(-500);
    std::vector<uint8_t> reply;
    ASSERT_EQ(Dispatch(6, request, &reply), ::android::OK);
    WireReader wire(reply);
    EXPECT_EQ(wire.U32(), 0u);  // EX_NONE
    WireBuffer record = wire.Buffer();
    EXPECT_FALSE(record.hasParent);
    // 24 bytes are the 4-byte code, 4 of padding and a 16-byte hidl_string. The assertion also has
    // to precede the reads at fixed offsets below.
    ASSERT_EQ(record.bytes.size(), 24u);
    EXPECT_EQ(At(record.bytes, 0), 0u);   // code SUCCESS
    // The string starts at offset 8 with its 8-byte pointer, so its length sits at 8 + 8 = 16.
    EXPECT_EQ(At(record.bytes, 16), 7u);  // the message's length
    WireBuffer message = wire.Buffer();
    EXPECT_TRUE(message.hasParent);
    EXPECT_EQ(message.parent, 0u);
    // Offset 8 is where the record holds the string's pointer, the field that must be redirected
    // to this child buffer on arrival.
    EXPECT_EQ(message.offset, 8u);
    // Eight bytes for a length of 7, because the terminating zero travels too.
    EXPECT_EQ(message.bytes, (std::vector<uint8_t>{'c', 'u', 'r', 'r', 'e', 'n', 't', 0}));
    EXPECT_EQ(wire.Double(), Headroom(V1_2::TemperatureType::SKIN, 20, -500));
    EXPECT_TRUE(wire.AtEnd());
    EXPECT_TRUE(wire.ok());
    EXPECT_EQ(impl_->codes(), std::vector<uint32_t>{6});
}

TEST_F(LimitsStubWireTest, Code6RefusesAnotherTokenAndACutRequest) {
    Parcel older;
    older.writeInterfaceToken(kToken11);
    older.writeInt32(0);
    older.writeUint32(0);
    older.writeInt32(0);
    std::vector<uint8_t> reply;
    // status_t is signed, so the cast lets the value be compared in its unsigned hex form.
    EXPECT_EQ(static_cast<uint32_t>(Dispatch(6, older, &reply)), 0x80000001u);

    // The token is right this time, but the third argument is missing, so the stub must fail while
    // reading and not call the implementation with a made-up value.
    Parcel cut;
    cut.writeInterfaceToken(kToken12);
    cut.writeInt32(0);
    cut.writeUint32(0);
    EXPECT_NE(Dispatch(6, cut, &reply), ::android::OK);

    // One vector served both requests, so these two checks cover both refusals.
    EXPECT_TRUE(reply.empty());
    EXPECT_TRUE(impl_->codes().empty());
}

TEST(LimitsWireTest, AnErrorStatusReachesTheClientWithoutItsCallback) {
    sp<RecordingBinder> binder = new RecordingBinder;
    // The reply ends after the status, with no record or double behind it. The proxy therefore has
    // to stop at the exception instead of reading on.
    binder->writeReply = [](Parcel* p) {
        ::android::hardware::writeToParcel(
            Status::fromExceptionCode(Status::EX_ILLEGAL_STATE, "sensor gone"), p);
    };
    sp<V1_2::ILimits> proxy = new V1_2::BpHwLimits(binder);
    bool called = false;
    auto ret = proxy->getCurrentThermalHeadRoom(V1_2::TemperatureType::CPU, 1, 1,
                                                [&](const auto&, double) { called = true; });
    EXPECT_FALSE(ret.isOk());
    EXPECT_EQ(ret.status().exceptionCode(), Status::EX_ILLEGAL_STATE);
    EXPECT_STREQ(ret.status().exceptionMessage(), "sensor gone");
    EXPECT_FALSE(called);
}

TEST(LimitsWireTest, InheritedCallsCarryTheTokenOfTheirVersion) {
    sp<RecordingBinder> binder = new RecordingBinder;
    // A bare OK status is enough here: calls that expect more results may fail to read them, but
    // the request has been captured by then and is all that this test examines.
    binder->writeReply = [](Parcel* p) { ::android::hardware::writeToParcel(Status::ok(), p); };
    sp<V1_2::ILimits> proxy = new V1_2::BpHwLimits(binder);
    sp<TestCallback> callback = new TestCallback;
    // Codes 1 to 3 carry the 1.0 token and 4 and 5 the 1.1 token, although the proxy is a 1.2 one.
    struct Case {
        uint32_t code;
        const char* token;
        std::function<void()> call;
    } cases[] = {
        {1, kToken10, [&] { (void)proxy->getThermalHeadRoom([](auto, auto) {}).isOk(); }},
        {2, kToken10, [&] { (void)proxy->startHeadRoomCalculation().isOk(); }},
        {3, kToken10, [&] { (void)proxy->stopHeadRoomCalculation().isOk(); }},
        {4, kToken11,
         [&] {
             (void)proxy
                 ->registerMitigationCallback(V1_1::MitigationType::GPU, callback, [](auto) {})
                 .isOk();
         }},
        {5, kToken11,
         [&] { (void)proxy->unregisterMitigationCallback(callback, [](auto) {}).isOk(); }},
    };
    for (const Case& c : cases) {
        c.call();
        EXPECT_EQ(binder->code, c.code);
        EXPECT_EQ(binder->flags, 0u) << c.code;
        WireReader wire(binder->request);
        EXPECT_EQ(wire.Token(), c.token) << c.code;
    }
    // Code 4 carries the type, then the callback as its stub.
    cases[3].call();
    WireReader four(binder->request);
    EXPECT_EQ(four.Token(), kToken11);
    EXPECT_EQ(four.U32(), static_cast<uint32_t>(V1_1::MitigationType::GPU));
    EXPECT_EQ(four.Binder(), 0u);
    EXPECT_TRUE(four.AtEnd());
    ASSERT_EQ(binder->requestBinders.size(), 1u);
    // This holds because toBinder yields the same stub for the same callback object while that
    // stub is alive.
    EXPECT_EQ(binder->requestBinders[0],
              ::android::hardware::toBinder<V1_1::ILimitsCallback>(callback));
}

}  // namespace
