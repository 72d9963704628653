// The navigation interface: its request layout, identity and both methods
// between two processes.

#include <gtest/gtest.h>
#include <vendor/vantor_quorvel/displayoffload/2.0/BpHwDisplayOffloadNavigation.h>

#include "test_display_offload.h"
#include "test_server.h"

namespace {

using namespace wv_test;
using ::android::sp;

constexpr char kTokenNav[] = "vendor.vantor_quorvel.displayoffload@2.0::IDisplayOffloadNavigation";

TEST(NavigationWireTest, BuildCarriesEachCarouselsEntriesAtItsOffset) {
    sp<RecordingBinder> binder = new RecordingBinder;
    sp<V2_0::IDisplayOffloadNavigation> proxy = new V2_0::BpHwDisplayOffloadNavigation(binder);
    auto carousels = TestNavigation::SampleCarousels();
    auto elements = TestNavigation::SampleElements();
    ASSERT_TRUE(
        proxy->build(static_cast<V2_0::PrimaryDirection>(0xbeef), carousels, elements).isOk());
    EXPECT_EQ(binder->code, 2u);
    EXPECT_EQ(binder->flags, 0u);

    WireReader wire(binder->request);
    EXPECT_EQ(wire.Token(), kTokenNav);
    EXPECT_EQ(wire.U32(), 0xbeefu);
    WireBuffer header = wire.Buffer();  // handle 0
    EXPECT_FALSE(header.hasParent);
    EXPECT_EQ(header.bytes.size(), 16u);
    WireBuffer array = wire.Buffer();  // handle 1
    EXPECT_EQ(array.parent, 0u);
    EXPECT_EQ(array.offset, 0u);
    ASSERT_EQ(array.bytes.size(), 64u);
    EXPECT_EQ(std::vector<uint8_t>(array.bytes.begin(), array.bytes.begin() + 8),
              (std::vector<uint8_t>{0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}));
    EXPECT_EQ(std::vector<uint8_t>(array.bytes.begin() + 56, array.bytes.end()),
              (std::vector<uint8_t>{0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47}));
    for (uint32_t i = 0; i < 2; ++i) {
        WireBuffer entries = wire.Buffer();
        EXPECT_TRUE(entries.hasParent);
        EXPECT_EQ(entries.parent, 1u);
        EXPECT_EQ(entries.offset, i * 32 + 8);
        EXPECT_EQ(entries.bytes.size(), i == 0 ? 8u : 0u);
    }
    WireBuffer elementsHeader = wire.Buffer();  // handle 4
    EXPECT_FALSE(elementsHeader.hasParent);
    WireBuffer elementsArray = wire.Buffer();
    EXPECT_EQ(elementsArray.parent, 4u);
    EXPECT_EQ(elementsArray.offset, 0u);
    EXPECT_EQ(elementsArray.bytes.size(), 16u);
    EXPECT_TRUE(wire.AtEnd());
    EXPECT_TRUE(wire.ok());
}

TEST(NavigationWireTest, IdentityIsItsOwn) {
    sp<V2_0::IDisplayOffloadNavigation> nav = new TestNavigation;
    std::vector<std::string> chain;
    nav->interfaceChain([&](const auto& c) {
        for (const auto& d : c) chain.push_back(d);
    });
    EXPECT_EQ(chain, (std::vector<std::string>{kTokenNav, "android.hidl.base@1.0::IBase"}));
    size_t hashes = 0;
    nav->getHashChain([&](const auto& c) { hashes = c.size(); });
    EXPECT_EQ(hashes, 2u);
}

TEST(NavigationCrossProcessTest, BothMethodsDeliverByteEqualRecords) {
    TestServer server({"default"});
    ASSERT_TRUE(server.ok());
    sp<V2_0::IDisplayOffloadNavigation> remote =
        V2_0::IDisplayOffloadNavigation::getService("default");
    sp<TestNavigation> local = new TestNavigation;
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(static_cast<V2_0::Status>(remote->reset()),
              static_cast<V2_0::Status>(local->reset()));
    auto direction = static_cast<V2_0::PrimaryDirection>(0x8001);
    auto carousels = TestNavigation::SampleCarousels();
    auto elements = TestNavigation::SampleElements();
    EXPECT_EQ(static_cast<V2_0::Status>(remote->build(direction, carousels, elements)),
              static_cast<V2_0::Status>(local->build(direction, carousels, elements)));
    // Two empty vectors are valid too.
    EXPECT_EQ(static_cast<V2_0::Status>(remote->build(direction, {}, {})),
              static_cast<V2_0::Status>(local->build(direction, {}, {})));
}

}  // namespace
