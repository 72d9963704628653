// What the 2.0 proxy puts on the wire and what its caller gets back, checked
// against requests written by hand from the interface's transaction layout.

#include <gtest/gtest.h>
#include <hidl/testing/wire_support.h>
#include <vendor/vantor_quorvel/displayoffload/1.0/hwtypes.h>
#include <vendor/vantor_quorvel/displayoffload/2.0/BpHwDisplayOffload.h>

#include <new>

namespace {

using namespace ::vendor::vantor_quorvel::displayoffload;
using ::android::sp;
using ::android::hardware::hidl_vec;
using ::android::hardware::Parcel;
using ::android::hardware::Status;
using wv_test::LittleEndian;
using wv_test::RecordingBinder;
using wv_test::WireBuffer;
using wv_test::WireReader;

constexpr char kToken20[] = "vendor.vantor_quorvel.displayoffload@2.0::IDisplayOffload";

class ProxyWireTest : public testing::Test {
  protected:
    sp<RecordingBinder> binder_ = new RecordingBinder;
    sp<V2_0::IDisplayOffload> proxy_ = new V2_0::BpHwDisplayOffload(binder_);
};

void ExpectChild(const WireBuffer& b, uint32_t parent, uint32_t offset,
                 const std::vector<uint8_t>& bytes) {
    EXPECT_TRUE(b.hasParent);
    EXPECT_EQ(b.parent, parent);
    EXPECT_EQ(b.offset, offset);
    EXPECT_EQ(b.bytes, bytes);
}

TEST_F(ProxyWireTest, AddStaticTextIsThePublishedRequest) {
    // The caller's record, in zeroed memory so that its padding is zero.
    alignas(8) uint8_t storage[96] = {};
    auto* text = new (storage) V2_0::StaticText;
    text->id = 7;
    text->visibility = {0x11, static_cast<V2_0::BindingType>(1)};
    text->color = {0xff00ff00u, V2_0::BindingType::UINT32};
    for (int i = 0; i < 12; ++i) text->reserved[i] = static_cast<uint8_t>(0xa0 + i);
    text->text = "12";
    text->glyphIds = hidl_vec<uint32_t>{0x31, 0x32};
    text->positions = hidl_vec<float>{1.0f, 2.0f, 11.0f, 2.0f};
    text->font = {3, 24.0f, 0};

    ::android::hardware::Return<V2_0::Status> result = proxy_->addStaticText(*text);
    ASSERT_TRUE(result.isOk());
    EXPECT_EQ(static_cast<V2_0::Status>(result), V2_0::Status::SUCCESS);
    EXPECT_EQ(binder_->code, 22u);
    EXPECT_EQ(binder_->flags, 0u);

    // The 96 record bytes: pointer slots (0x5a here) carry the sender's values.
    const std::vector<uint8_t> golden = {
        7,    0,    0,    0,                             // id
        0x11, 0,    0,    0,    1,    0,    0,    0,     // visibility
        0,    0xff, 0,    0xff, 3,    0,    0,    0,     // color
        0xa0, 0xa1, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7,  // reserved
        0xa8, 0xa9, 0xaa, 0xab,                          //
        0x5a, 0x5a, 0x5a, 0x5a, 0x5a, 0x5a, 0x5a, 0x5a,  // text: slot at 32
        2,    0,    0,    0,    1,    0,    0,    0,     //   length 2, owns
        0x5a, 0x5a, 0x5a, 0x5a, 0x5a, 0x5a, 0x5a, 0x5a,  // glyphIds: slot at 48
        2,    0,    0,    0,    1,    0,    0,    0,     //   count 2, owns
        0x5a, 0x5a, 0x5a, 0x5a, 0x5a, 0x5a, 0x5a, 0x5a,  // positions: slot at 64
        4,    0,    0,    0,    1,    0,    0,    0,     //   count 4, owns
        3,    0,    0,    0,    0,    0,    0xc0, 0x41,  // font: 3, 24.0
        0,    0,    0,    0,    0,    0,    0,    0,     //   reserved, padding
    };

    WireReader wire(binder_->request);
    EXPECT_EQ(wire.Token(), kToken20);
    WireBuffer record = wire.Buffer();
    EXPECT_FALSE(record.hasParent);
    ASSERT_EQ(record.bytes.size(), 96u);
    for (size_t slot : {32u, 48u, 64u}) std::fill_n(record.bytes.begin() + slot, 8, 0x5a);
    EXPECT_EQ(record.bytes, golden);
    ExpectChild(wire.Buffer(), 0, 32, {'1', '2', 0});
    ExpectChild(wire.Buffer(), 0, 48, LittleEndian<uint32_t>({0x31, 0x32}));
    ExpectChild(wire.Buffer(), 0, 64, LittleEndian<float>({1.0f, 2.0f, 11.0f, 2.0f}));
    EXPECT_TRUE(wire.AtEnd());
    EXPECT_TRUE(wire.ok());
    text->~StaticText();
}

TEST_F(ProxyWireTest, VectorsTravelAsHeaderThenElementsEachInTurn) {
    hidl_vec<uint16_t> lux = {1, 2}, aod, nbm = {7};
    ASSERT_TRUE(proxy_->setBrightnessConfiguration(true, false, 0x01020304, lux, aod, nbm).isOk());
    EXPECT_EQ(binder_->code, 10u);
    WireReader wire(binder_->request);
    EXPECT_EQ(wire.Token(), kToken20);
    EXPECT_EQ(wire.U32(), 1u);  // TTB_en
    EXPECT_EQ(wire.U32(), 0u);  // auxFlag
    EXPECT_EQ(wire.U32(), 0x01020304u);
    for (const hidl_vec<uint16_t>* v : {&lux, &aod, &nbm}) {
        WireBuffer header = wire.Buffer();
        EXPECT_FALSE(header.hasParent);
        ASSERT_EQ(header.bytes.size(), 16u);
        EXPECT_EQ(header.bytes[8], v->size());
        WireBuffer elements = wire.Buffer();
        EXPECT_TRUE(elements.hasParent);
        EXPECT_EQ(elements.offset, 0u);
        EXPECT_EQ(elements.bytes.size(), v->size() * 2);
    }
    EXPECT_TRUE(wire.AtEnd());
}

TEST_F(ProxyWireTest, FailuresReachTheCallerAsTransportStatus) {
    binder_->transactResult = ::android::DEAD_OBJECT;
    auto dead = proxy_->fetchDisplayBrightnessValue();
    EXPECT_FALSE(dead.isOk());
    EXPECT_EQ(dead.status().transactionError(), ::android::DEAD_OBJECT);
    EXPECT_EQ(dead.withDefault(-1), -1);

    // The server's own failure status passes unchanged, message included.
    binder_->transactResult = ::android::OK;
    binder_->writeReply = [](Parcel* p) {
        ::android::hardware::writeToParcel(Status::fromExceptionCode(-3, "bad args"), p);
    };
    auto refused = proxy_->reset();
    EXPECT_EQ(refused.status().exceptionCode(), -3);
    EXPECT_STREQ(refused.status().exceptionMessage(), "bad args");

    // An ok status without the promised results is a read failure; the
    // callback is not called.
    binder_->writeReply = [](Parcel* p) { ::android::hardware::writeToParcel(Status::ok(), p); };
    int calls = 0;
    auto empty = proxy_->evaluateBinding(9, [&](V2_0::Status, const auto&) { ++calls; });
    EXPECT_FALSE(empty.isOk());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(binder_->code, 34u);
}

TEST_F(ProxyWireTest, VoidMethodsReadNothingAfterTheStatus) {
    binder_->writeReply = [](Parcel* p) {
        ::android::hardware::writeToParcel(Status::ok(), p);
        p->writeUint32(77);  // more than the method has: left unread
    };
    EXPECT_TRUE(proxy_->endDisplayControl().isOk());
    EXPECT_EQ(binder_->code, 4u);
    EXPECT_TRUE(proxy_->endRendering().isOk());
    EXPECT_EQ(binder_->code, 8u);
}

TEST_F(ProxyWireTest, CallbackResultsArriveOnceInPlace) {
    binder_->writeReply = [](Parcel* p) {
        ::android::hardware::writeToParcel(Status::ok(), p);
        p->writeUint32(static_cast<uint32_t>(V2_0::Status::FAILED));
        hidl_vec<V1_0::KeyValuePair> pairs(1);
        pairs[0].key = "uint8:vhm.day.steps";
        pairs[0].value = hidl_vec<uint8_t>{9};
        size_t h = 0, child = 0;
        p->writeBuffer(&pairs, 16, &h);
        ::android::hardware::writeEmbeddedToParcel(pairs, p, h, 0, &child);
        V1_0::writeEmbeddedToParcel(pairs[0], p, child, 0);
    };
    int calls = 0;
    auto r = proxy_->evaluateBinding(5, [&](V2_0::Status s, const hidl_vec<V1_0::KeyValuePair>& v) {
        ++calls;
        EXPECT_EQ(s, V2_0::Status::FAILED);
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0].key, "uint8:vhm.day.steps");
        EXPECT_EQ(v[0].value, hidl_vec<uint8_t>({9}));
    });
    EXPECT_TRUE(r.isOk());
    EXPECT_EQ(calls, 1);
}

}  // namespace
