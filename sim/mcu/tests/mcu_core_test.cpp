/*
 * Drives McuCore in memory, with no descriptors or threads. Each test builds its own core, sets
 * the state or faults it needs, passes raw request bytes through Send, and compares the Outgoing
 * packets that come back with expected bytes. An Outgoing names the device it leaves on, which
 * need not be the one the request came in on. The core also keeps its requests, and the last test
 * counts them.
 */
#include <gtest/gtest.h>

#include "sim/mcu/McuCore.h"

namespace sim::mcu {
namespace {

std::vector<Outgoing> Send(McuCore& core, Device device, Bytes request) {
    return core.Handle(device, request.data(), request.size());
}

TEST(McuCore, FramebufferPacketsCarry251BytesAfterTheirHeader) {
    McuCore core;
    Bytes pixels(600);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i);
    core.SetFramebuffer(1, 10, 15, pixels);

    auto info = Send(core, Device::kDisplay, {1, 3});
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].bytes, (Bytes{1, 3, 1, 10, 0, 0, 0, 15, 0, 0, 0}));

    // The 600 pixels split into 251 + 251 + 98, so index 2 holds 98 pixels after a four-byte
    // header, 102 bytes in all. Its first pixel is number 502, stored as 502 - 256 = 246.
    auto last = Send(core, Device::kDisplay, {1, 5, 2, 0});
    ASSERT_EQ(last.size(), 1u);
    ASSERT_EQ(last[0].bytes.size(), 4u + 600 - 2 * 251);
    EXPECT_EQ(last[0].bytes[0], 1);
    EXPECT_EQ(last[0].bytes[2], 2);
    EXPECT_EQ(last[0].bytes[4], static_cast<uint8_t>(502));
}

TEST(McuCore, SnapshotArrivesInThreePackets) {
    McuCore core;
    std::array<uint8_t, kSnapshotSize> snapshot{};
    snapshot[0] = 14;
    snapshot[623] = 0xAB;
    core.SetSnapshot(snapshot);
    // Without a three-byte header the packets hold 252 + 252 + 120 = 624 bytes, which makes
    // snapshot[623] the final byte of packet 2.
    const size_t sizes[] = {255, 255, 123};
    for (uint8_t i = 0; i < 3; ++i) {
        auto r = Send(core, Device::kRender, {1, 4, i});
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].bytes.size(), sizes[i]);
        EXPECT_EQ(r[0].bytes[0], 4);
        EXPECT_EQ(r[0].bytes[1], i);
        EXPECT_EQ(r[0].bytes[2], 14);
    }
    EXPECT_EQ(Send(core, Device::kRender, {1, 4, 2})[0].bytes.back(), 0xAB);
}

TEST(McuCore, GiveControlIsAcknowledgedOnTheRenderDevice) {
    McuCore core;
    auto r = Send(core, Device::kDisplay, {1, 0});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].device, Device::kRender);
    EXPECT_EQ(r[0].bytes, (Bytes{0, 0, 0, 0}));
}

TEST(McuCore, RepliesWithoutEchoedHeaders) {
    McuCore core;
    core.SetBrightnessDbv(0x01020304);
    core.SetCapabilityReport(Bytes{0x08, 0x09});
    EXPECT_EQ(Send(core, Device::kBrightness, {2, 2})[0].bytes, (Bytes{2, 3, 4, 3, 2, 1}));
    EXPECT_EQ(Send(core, Device::kRender, {1, 7})[0].bytes, (Bytes{7, 0, 0, 0, 0}));
    EXPECT_EQ(Send(core, Device::kRender, {1, 9})[0].bytes, (Bytes{9, 0x08, 0x09}));
    EXPECT_EQ(Send(core, Device::kRender, {1, 6})[0].bytes.size(), 17u);
    // These requests get no reply on the render device. The same {1, 3} is answered on the display
    // device, so the device is part of what selects a reply.
    for (Bytes silent : {Bytes{1, 1}, Bytes{1, 2, 5}, Bytes{1, 3}, Bytes{1, 10}, Bytes{1, 11}}) {
        EXPECT_TRUE(Send(core, Device::kRender, silent).empty());
    }
}

// The fault is set for command 4, the second request byte. Each case changes one header byte of
// the normal {4, 1, 14}: 4 becomes 0x84, 14 becomes 15, or index 1 becomes 2.
TEST(McuCore, FaultsSpoilTheFieldTheyName) {
    struct Case {
        FaultKind kind;
        Bytes expected;
    };
    const Case cases[] = {
        {FaultKind::kWrongCommand, {0x84, 1, 14}},
        {FaultKind::kWrongVersion, {4, 1, 15}},
        {FaultKind::kWrongIndex, {4, 2, 14}},
    };
    for (const Case& c : cases) {
        McuCore core;
        core.SetFault(Device::kRender, 4, {c.kind});
        auto r = Send(core, Device::kRender, {1, 4, 1});
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(Bytes(r[0].bytes.begin(), r[0].bytes.begin() + 3), c.expected);
    }
}

TEST(McuCore, BadThenGoodSendsTwoRepliesAndFaultsCountDown) {
    McuCore core;
    // The last field lets the fault hit one request: that request gets a bad reply followed by a
    // good one, and the next gets a single reply again.
    core.SetFault(Device::kRender, 7, {FaultKind::kBadThenGood, FaultKind::kBadStatus, 0, 1});
    auto r = Send(core, Device::kRender, {1, 7});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].bytes, (Bytes{7, 1, 0, 0, 0}));
    EXPECT_EQ(r[1].bytes, (Bytes{7, 0, 0, 0, 0}));
    EXPECT_EQ(Send(core, Device::kRender, {1, 7}).size(), 1u);
}

TEST(McuCore, DorvoAnswersVersionAndEchoes) {
    McuCore core;
    core.SetDorvoVersion(3);
    EXPECT_EQ(Send(core, Device::kDorvo, {1, 110})[0].bytes, (Bytes{1, 110, 3, 0, 0, 0}));
    Bytes forward = {1, 108, 6, 0, 0, 0, 'h', 'i'};
    EXPECT_EQ(Send(core, Device::kDorvo, forward)[0].bytes, forward);
    EXPECT_EQ(core.Requests(Device::kDorvo).size(), 2u);
}

}  // namespace
}  // namespace sim::mcu
