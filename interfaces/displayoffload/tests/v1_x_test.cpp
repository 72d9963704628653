// Display offload 1.0 and 1.1: every method through proxy and stub, the
// embedded children of the bindable unions, tokens and delegation, in one
// process and between two.

#include <gtest/gtest.h>
#include <vendor/vantor_quorvel/displayoffload/1.0/BpHwDisplayOffload.h>
#include <vendor/vantor_quorvel/displayoffload/1.1/BnHwDisplayOffload.h>
#include <vendor/vantor_quorvel/displayoffload/1.1/BpHwDisplayOffload.h>

#include "test_display_offload_1x.h"
#include "test_server.h"

namespace {

using namespace wv_test;
using ::android::sp;
using ::android::hardware::hidl_array;
using Stub11 = V1_1::BnHwDisplayOffload;

constexpr char kToken10[] = "vendor.vantor_quorvel.displayoffload@1.0::IDisplayOffload";
constexpr char kToken11[] = "vendor.vantor_quorvel.displayoffload@1.1::IDisplayOffload";
constexpr char kIBase[] = "android.hidl.base@1.0::IBase";
const std::vector<uint8_t> kHash10 = {
    0xdc, 0x9c, 0x3c, 0x86, 0x76, 0xb8, 0xbf, 0x3a, 0x9b, 0x2f, 0xec, 0xd7, 0x9e, 0x72, 0x4d, 0xbd,
    0xa7, 0x76, 0x4a, 0xfd, 0xf3, 0x74, 0x8f, 0xa7, 0xa8, 0x55, 0x93, 0x7f, 0x98, 0x52, 0xf3, 0x5a};

// Every status method on `target`: the digests must match what `local` sent.
void ExpectByteEqualDelivery1x(V1_1::IDisplayOffload& target, TestDisplayOffload11& local) {
    for (const StatusCase1x& c : StatusCases1x()) {
        SCOPED_TRACE(c.name);
        auto sent =
            static_cast<uint32_t>(static_cast<V1_0::Status>(c.call(local, local.samples())));
        auto got = c.call(target, local.samples());
        ASSERT_TRUE(got.isOk()) << got.description();
        EXPECT_EQ(static_cast<uint32_t>(static_cast<V1_0::Status>(got)), sent);
    }
}

struct Child {
    uint32_t parent, offset, length;
    bool operator==(const Child& o) const {
        return parent == o.parent && offset == o.offset && length == o.length;
    }
};
std::ostream& operator<<(std::ostream& os, const Child& c) {
    return os << "{" << c.parent << ", " << c.offset << ", " << c.length << "}";
}

// The children after the token and one top-level record buffer.
std::vector<Child> ChildrenOf(const std::vector<uint8_t>& request) {
    WireReader wire(request);
    wire.Token();
    wire.Buffer();
    std::vector<Child> out;
    while (!wire.AtEnd() && wire.ok()) {
        WireBuffer b = wire.Buffer();
        if (!wire.ok()) break;
        out.push_back({b.parent, b.offset, static_cast<uint32_t>(b.bytes.size())});
    }
    return out;
}

class V1xTest : public testing::Test {
  protected:
    status_t Dispatch(uint32_t code, const char* token) {
        return DispatchTokenOnly(*stub_, code, token);
    }

    sp<TestDisplayOffload11> impl_ = new TestDisplayOffload11(true);
    sp<Stub11> stub_ = new Stub11(impl_);
    sp<V1_1::IDisplayOffload> proxy_ =
        new V1_1::BpHwDisplayOffload(new LoopbackBinder<Stub11>(stub_));
    sp<TestDisplayOffload11> local_ = new TestDisplayOffload11(true);
};

TEST_F(V1xTest, EveryStatusMethodDeliversByteEqualRecords) {
    ExpectByteEqualDelivery1x(*proxy_, *local_);
    EXPECT_TRUE(proxy_->endDisplay().isOk());
    EXPECT_EQ(impl_->lastCode(), 6u);
    EXPECT_TRUE(proxy_->endRendering().isOk());
    EXPECT_EQ(impl_->lastCode(), 35u);
}

TEST_F(V1xTest, CallbackMethodsCarryTheirResults) {
    int calls = 0;
    EXPECT_TRUE(proxy_
                    ->readFramebuffer([&](V1_0::Status s, const V1_0::PngResource& png) {
                        ++calls;
                        EXPECT_EQ(static_cast<uint32_t>(s), 7u);
                        EXPECT_EQ(png.pngData, local_->samples().png.pngData);
                        EXPECT_EQ(png.color.value(), 0xff102030u);
                    })
                    .isOk());
    EXPECT_TRUE(proxy_
                    ->fetchDataSnapshot([&](const hidl_vec<V1_0::KeyValuePair>& v) {
                        ++calls;
                        ASSERT_EQ(v.size(), 2u);
                        EXPECT_EQ(v[0].key, "uint8:x");
                        EXPECT_EQ(v[1].key, "");
                    })
                    .isOk());
    EXPECT_EQ(calls, 2);
}

TEST_F(V1xTest, UnionChildrenFollowTheActiveMember) {
    sp<RecordingBinder> binder = new RecordingBinder;
    sp<V1_1::IDisplayOffload> proxy = new V1_1::BpHwDisplayOffload(binder);
    const Samples1x& s = local_->samples();
    struct Case {
        const char* what;
        std::function<void()> call;
        std::vector<Child> children;
    } cases[] = {
        {"proportional sprite sheet",
         [&] { (void)proxy->sendSpriteSheetPngResource(s.sheet); },
         {{0, 8, 3}, {0, 40, 4}, {0, 64, 2}, {0, 80, 2}, {0, 96, 4}, {0, 112, 11}}},
        {"rect with bound width and colour",
         [&] { (void)proxy->sendRectShapeResource(s.rect); },
         {{0, 16, 2}, {0, 72, 2}}},
        {"arc with only the sweep bound",
         [&] { (void)proxy->sendArcPathResource(s.arc); },
         {{0, 88, 20}}},
        {"custom resource with two pairs",
         [&] { (void)proxy->sendCustomResource(s.custom); },
         {{0, 8, 64}, {1, 0, 8}, {1, 16, 1}, {1, 32, 1}, {1, 48, 0}}},
        {"string resource of glyph bindings and a bound colour",
         [&] { (void)proxy->sendStringResource(s.stringResource); },
         {{0, 16, 32}, {1, 0, 12}, {1, 16, 12}, {0, 48, 10}, {0, 72, 4}, {0, 88, 8}}},
        {"dynamic text of two strings",
         [&] { (void)proxy->sendDynamicTextResource(s.dynamicText); },
         {{0, 8, 32}, {1, 0, 2}, {1, 16, 3}}},
        {"empty floor mapping name", [&] { (void)proxy->sendFloorMapping(s.floor); }, {{0, 0, 1}}},
    };
    for (const Case& c : cases) {
        c.call();
        EXPECT_EQ(ChildrenOf(binder->request), c.children) << c.what;
    }
}

TEST_F(V1xTest, InheritedCodesKeepThe10TokenAndEachStubWantsItsOwn) {
    sp<RecordingBinder> binder = new RecordingBinder;
    sp<V1_1::IDisplayOffload> proxy = new V1_1::BpHwDisplayOffload(binder);
    (void)proxy->reset();
    EXPECT_EQ(WireReader(binder->request).Token(), kToken10);
    (void)proxy->readFramebuffer([](auto, const auto&) {});
    EXPECT_EQ(binder->code, 22u);
    EXPECT_EQ(WireReader(binder->request).Token(), kToken10);
    (void)proxy->sendFloorMapping(local_->samples().floor);
    EXPECT_EQ(binder->code, 30u);
    EXPECT_EQ(WireReader(binder->request).Token(), kToken11);
    (void)proxy->fetchDataSnapshot([](const auto&) {});
    EXPECT_EQ(binder->code, 36u);
    EXPECT_EQ(WireReader(binder->request).Token(), kToken11);

    EXPECT_EQ(Dispatch(23, kToken10), ::android::BAD_TYPE);
    EXPECT_EQ(Dispatch(5, kToken11), ::android::BAD_TYPE);
    EXPECT_EQ(Dispatch(5, kToken10), ::android::OK);
    EXPECT_EQ(impl_->lastCode(), 5u);
}

TEST_F(V1xTest, IdentityCarriesThe10Hash) {
    std::vector<std::string> chain;
    proxy_->interfaceChain([&](const auto& c) {
        for (const auto& d : c) chain.push_back(d);
    });
    EXPECT_EQ(chain, (std::vector<std::string>{kToken11, kToken10, kIBase}));
    std::vector<std::vector<uint8_t>> hashes;
    proxy_->getHashChain([&](const hidl_vec<hidl_array<uint8_t, 32>>& c) {
        for (const auto& h : c) hashes.emplace_back(h.data(), h.data() + 32);
    });
    ASSERT_EQ(hashes.size(), 3u);
    EXPECT_EQ(hashes[0], std::vector<uint8_t>(32, 0));
    EXPECT_EQ(hashes[1], kHash10);
    sp<V1_0::IDisplayOffload> as10 = impl_;
    EXPECT_EQ(static_cast<sp<V1_1::IDisplayOffload>>(V1_1::IDisplayOffload::castFrom(as10)).get(),
              impl_.get());
}

class V1xCrossProcessTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        server_ = new TestServer({"default"});
        ASSERT_TRUE(server_->ok());
    }
    static void TearDownTestSuite() { delete server_; }
    static TestServer* server_;
};

TestServer* V1xCrossProcessTest::server_ = nullptr;

TEST_F(V1xCrossProcessTest, A10ClientFindsThe11ServiceAndEveryMethodArrives) {
    sp<V1_0::IDisplayOffload> as10 = V1_0::IDisplayOffload::getService("default");
    ASSERT_NE(as10, nullptr);
    sp<TestDisplayOffload11> local = new TestDisplayOffload11(true);
    EXPECT_EQ(
        static_cast<V1_0::Status>(as10->sendStringResource(local->samples().stringResource)),
        static_cast<V1_0::Status>(local->sendStringResource(local->samples().stringResource)));
    sp<V1_1::IDisplayOffload> as11 = V1_1::IDisplayOffload::castFrom(as10);
    ASSERT_NE(as11, nullptr);
    ExpectByteEqualDelivery1x(*as11, *local);
    int calls = 0;
    EXPECT_TRUE(as11->readFramebuffer([&](V1_0::Status, const V1_0::PngResource& png) {
                        ++calls;
                        EXPECT_EQ(png.pngData, local->samples().png.pngData);
                    })
                    .isOk());
    EXPECT_TRUE(as11->fetchDataSnapshot([&](const auto& v) {
                        ++calls;
                        EXPECT_EQ(v.size(), 2u);
                    })
                    .isOk());
    EXPECT_TRUE(as11->endDisplay().isOk());
    EXPECT_TRUE(as11->endRendering().isOk());
    EXPECT_EQ(calls, 2);
}

}  // namespace
