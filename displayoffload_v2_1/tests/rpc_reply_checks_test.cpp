// Reply validation of the MCU operations, against a misbehaving simulated MCU.

#include <android/log.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>

#include "platform/log/capture.h"
#include "rpc/BrightnessServiceRPC.h"
#include "rpc/DisplayServiceRPC.h"
#include "rpc/DorvoPipeRPC.h"
#include "rpc/RenderServiceRPC.h"
#include "tests/SimChannels.h"

namespace vendor::vantor_quorvel::displayoffload::implementation::testing {
namespace {

using platform::log::LogCapture;
using ::testing::ElementsAre;

// Plants a fault for one device and command in a simulated MCU, runs an RPC operation over the
// matching channel, and compares both the result and the captured log. Faults and injected
// messages go in before the call, since the RPC reads whatever is waiting on its channel. Where
// the number of reads or requests matters, the tests also look at the requests the MCU recorded
// and at the bytes still unread in the channel. Later tests cover stale and late replies, and RPC
// objects built on a null channel.
size_t CountContaining(const LogCapture& log, const std::string& fragment) {
    size_t n = 0;
    for (const std::string& t : log.Texts()) n += t.find(fragment) != std::string::npos;
    return n;
}

// A rejected packet earns one more read of the channel, not a new request. A second rejection ends
// the whole snapshot.
TEST(McuReplies, SnapshotPacketGetsExactlyOneSecondRead) {
    {  // bad version, then the good packet: success with one warning, nothing re-sent
        SimChannels s;
        s.SetFault(Device::kRender, 4, {FaultKind::kBadThenGood, FaultKind::kWrongVersion, 0, 1});
        LogCapture log(LogCapture::Echo::kSilent);
        PackedDataBindingSnapshot snapshot;
        EXPECT_TRUE(RenderServiceRPC(&s.render).ReadSnapshot(&snapshot));
        EXPECT_EQ(log.Texts(),
                  std::vector<std::string>{
                      "Discarding incorrect snapshot packet: read=255 (expect 255), cmd=4 "
                      "(expect 4), packet_no=0 (expect 0), version=15 (expect 14)."});
        // A snapshot takes three packets, each requested once. Asking again after the bad packet
        // would make this four.
        EXPECT_EQ(s.mcu.Requests(Device::kRender).size(), 3u);
    }
    {  // three bad replies waiting: two are read, the third stays in the device
        SimChannels s;
        // The MCU itself stays silent, so the injected packets are the only replies to be read.
        s.SetFault(Device::kRender, 4, {FaultKind::kSilence});
        // Length 255 and command 4 are both correct. The 13 is what spoils the packet, being
        // neither the expected packet number 0 nor the expected version 14.
        Bytes bad(255, 0);
        bad[0] = 4;
        bad[2] = 13;
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(s.mcu.Inject(Device::kRender, bad));
        LogCapture log(LogCapture::Echo::kSilent);
        PackedDataBindingSnapshot snapshot;
        EXPECT_FALSE(RenderServiceRPC(&s.render).ReadSnapshot(&snapshot));
        EXPECT_EQ(CountContaining(log, "Discarding incorrect snapshot packet"), 2u);
        EXPECT_TRUE(log.ContainsText("failed to read snapshot: read packet failed"));
        // The 255 bytes drained here are exactly one packet, which shows that two of the three
        // were consumed.
        EXPECT_EQ(s.render.EmptyReadBuffer(), 255);
        // The MCU records requests on its own side, so wait for the first before counting. The
        // count stays at one because packets 1 and 2 are not requested once packet 0 has failed.
        s.mcu.WaitForRequests(Device::kRender, 1, std::chrono::seconds(2));
        EXPECT_EQ(s.mcu.Requests(Device::kRender).size(), 1u);
    }
}

// The same rule for the render sync ack: one bad ack is skipped, two fail the call, and the
// request is not repeated.
TEST(McuReplies, RenderSyncGetsExactlyOneSecondRead) {
    {
        SimChannels s;
        s.SetFault(Device::kRender, 7, {FaultKind::kBadThenGood, FaultKind::kBadStatus});
        LogCapture log(LogCapture::Echo::kSilent);
        EXPECT_TRUE(RenderServiceRPC(&s.render).RenderSync());
        EXPECT_EQ(log.Texts(), std::vector<std::string>{
                                   "Discarding incorrect render sync ack: cmd 7, MCU status 1 "});
    }
    {
        SimChannels s;
        s.SetFault(Device::kRender, 7, {FaultKind::kSilence});
        // These acks carry the right command but only 3 of the 5 expected bytes, so length alone
        // rejects them.
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(s.mcu.Inject(Device::kRender, {7, 0, 0}));
        LogCapture log(LogCapture::Echo::kSilent);
        EXPECT_FALSE(RenderServiceRPC(&s.render).RenderSync());
        EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                                   "Discarding incorrect render sync ack: expected 5, got 3 bytes",
                                   "Discarding incorrect render sync ack: expected 5, got 3 bytes",
                                   "Failed to send render packet: bad MCU ack"}));
        // One 3-byte ack is left, so the call stopped after its second read.
        EXPECT_EQ(s.render.EmptyReadBuffer(), 3);
        s.mcu.WaitForRequests(Device::kRender, 1, std::chrono::seconds(2));
        EXPECT_EQ(s.mcu.Requests(Device::kRender).size(), 1u);
    }
}

TEST(McuReplies, ValidationFailuresAndTheirMessages) {
    // One faulty exchange: the fault is planted for this device and command, and the log must
    // match in full, in order.
    struct Case {
        const char* name;
        Device device;
        uint8_t command;
        Fault fault;
        std::function<bool(SimChannels&)> call;  // true when the operation succeeded
        std::vector<std::string> log;
    };
    // The faults alter a reply in a regular way, which explains the numbers in the logs. A wrong
    // command has its top bit set (4 becomes 132, 110 becomes 238), a wrong version has its lowest
    // bit flipped (14 to 15, 1 to 0), and a wrong length is one byte too long (6 to 7, 11 to 12).
    const Case cases[] = {
        {"brightness reply must carry command 3",
         Device::kBrightness,
         2,
         {FaultKind::kReplace, {}, 0, -1, {2, 2, 1, 0, 0, 0}},
         [](SimChannels& s) {
             // Brightness is requested with command 2 but answered with command 3, so a reply that
             // echoes the 2 is refused. Failure is a negative value, which leaves 0 as a valid
             // brightness.
             return BrightnessServiceRPC(&s.brightness).FetchDisplayBrightness() >= 0;
         },
         {"FetchDisplayBrightness: received invalid response: version=2(expected=2), cmd=2 "
          "(expected=3)"}},
        {"brightness reply length",
         Device::kBrightness,
         2,
         {FaultKind::kWrongLength},
         [](SimChannels& s) {
             return BrightnessServiceRPC(&s.brightness).FetchDisplayBrightness() >= 0;
         },
         {"Failed to FetchDisplayBrightness: num_bytes_read=7"}},
        {"render request reply of 3 bytes",
         Device::kDisplay,
         4,
         {FaultKind::kWrongLength},
         [](SimChannels& s) { return DisplayServiceRPC(&s.display).RequestFrameRender(); },
         {"Failed to request render: invalid MCU response"}},
        {"render request reply with wrong command",
         Device::kDisplay,
         4,
         {FaultKind::kWrongCommand},
         [](SimChannels& s) { return DisplayServiceRPC(&s.display).RequestFrameRender(); },
         {"MCU response failed validation: cmd=132 (expect 4), version=1 (expect 1), bytes read=2",
          "Failed to request render: invalid MCU response"}},
        {"framebuffer info with wrong version",
         Device::kDisplay,
         3,
         {FaultKind::kWrongVersion},
         [](SimChannels& s) {
             // A header that fails validation is turned into a length of -1, hence the second
             // message with "got -1". A reply with a good header but the wrong length keeps its
             // real count, as in the 12-byte case, and logs once.
             return DisplayServiceRPC(&s.display).GetFramebufferInfo().has_value();
         },
         {"MCU response failed validation: cmd=3 (expect 3), version=0 (expect 1), bytes read=11",
          "Failed to get framebuffer info: expected 11 bytes, got -1"}},
        {"framebuffer info of 12 bytes",
         Device::kDisplay,
         3,
         {FaultKind::kWrongLength},
         [](SimChannels& s) {
             return DisplayServiceRPC(&s.display).GetFramebufferInfo().has_value();
         },
         {"Failed to get framebuffer info: expected 11 bytes, got 12"}},
        {"hang-up reads as end of file",
         Device::kDisplay,
         3,
         {FaultKind::kHangUp},
         [](SimChannels& s) {
             return DisplayServiceRPC(&s.display).GetFramebufferInfo().has_value();
         },
         {"MCU response failed validation: 0 bytes read",
          "Failed to get framebuffer info: expected 11 bytes, got -1"}},
        {"render stats version",
         Device::kRender,
         6,
         {FaultKind::kWrongVersion},
         [](SimChannels& s) {
             RenderStats stats;
             return RenderServiceRPC(&s.render).ReadRenderStats(&stats);
         },
         {"Failed to read render stats: version=1 (expected 0)"}},
        {"render stats length",
         Device::kRender,
         6,
         {FaultKind::kWrongLength},
         [](SimChannels& s) {
             RenderStats stats;
             return RenderServiceRPC(&s.render).ReadRenderStats(&stats);
         },
         {"Failed to read render stats: read=18 (expected 17)"}},
        {"end-of-rendering ack with error status",
         Device::kDisplay,
         0,
         {FaultKind::kBadStatus},
         [](SimChannels& s) {
             // The ack is prompted by GiveControl on the display channel but arrives on the render
             // channel. That is why the fault is set for the display device while the wait uses
             // the render one.
             DisplayServiceRPC(&s.display).GiveControl();
             return RenderServiceRPC(&s.render).WaitEndRenderingAck();
         },
         {"WaitEndRenderingAck: received error status 1\n"}},
        {"end-of-rendering ack missing",
         Device::kDisplay,
         0,
         {FaultKind::kSilence},
         [](SimChannels& s) {
             DisplayServiceRPC(&s.display).GiveControl();
             return RenderServiceRPC(&s.render).WaitEndRenderingAck();
         },
         {"poll() failed with timeout", "WaitEndRenderingAck: failed to read MCUPacketStatus"}},
        {"dorvo version reply header",
         Device::kDorvo,
         110,
         {FaultKind::kWrongCommand},
         [](SimChannels& s) { return DorvoPipeRPC(&s.dorvo).GetDorvoPipeVersion() != 0; },
         {"GetDorvoPipeVersion: received invalid response: version=1(expected=1), cmd=238 "
          "(expected=110)"}},
        {"capability reply with wrong command",
         Device::kRender,
         9,
         {FaultKind::kWrongCommand},
         [](SimChannels& s) {
             // With an empty report the reply is the command byte alone, so the log shows length 1
             // and 9 altered to 137.
             HardwareCapabilites caps;
             return RenderServiceRPC(&s.render).GetHwCapabilities(&caps);
         },
         {"GetHwCapabilities: invalid data received from MCU, length=1, buf[0]=137"}},
        {"capability report that does not parse",
         Device::kRender,
         9,
         {FaultKind::kReplace, {}, 0, -1, {9, 0x0A, 0x05, 0x01}},
         [](SimChannels& s) {
             // The leading command byte is removed before parsing, so a 4-byte reply leaves 3
             // bytes for the parser.
             HardwareCapabilites caps;
             return RenderServiceRPC(&s.render).GetHwCapabilities(&caps);
         },
         {"GetHwCapabilities: failed to ParseFromArray 3 bytes"}},
        {"empty capability report",
         Device::kRender,
         9,
         {FaultKind::kNone},
         [](SimChannels& s) {
             // The one case that must succeed: a protobuf message of zero bytes is valid and
             // leaves its fields empty.
             HardwareCapabilites caps;
             return RenderServiceRPC(&s.render).GetHwCapabilities(&caps) &&
                    caps.generic_metrics_size() == 0;
         },
         {"GetHwCapabilities: successfully parsed 0 bytes from MCU to hw capabilities"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new simulator for each case keeps faults and unread replies from reaching the next
        // one.
        SimChannels s;
        // Without a report the MCU would not answer the capability request, and those cases would
        // time out instead of reaching validation.
        s.Core([](McuCore& core) { core.SetCapabilityReport(Bytes{}); });
        s.SetFault(c.device, c.command, c.fault);
        LogCapture log(LogCapture::Echo::kSilent);
        const bool ok = c.call(s);
        EXPECT_EQ(ok, c.fault.kind == FaultKind::kNone);
        EXPECT_EQ(log.Texts(), c.log);
    }
}

TEST(McuReplies, LateReplyIsDrainedByTheNextDrainingOperation) {
    SimChannels s;
    s.Core([](McuCore& core) { core.SetBrightnessDbv(321); });
    s.SetFault(Device::kBrightness, 2, {FaultKind::kLate, {}, 300, 1});
    LogCapture log(LogCapture::Echo::kSilent);
    BrightnessServiceRPC rpc(&s.brightness);
    EXPECT_EQ(rpc.FetchDisplayBrightness(), -1);
    pollfd late{s.brightness.GetFd(), POLLIN, 0};
    // Polling waits for the late reply without reading it, so the bytes are still there for the
    // next call to drain.
    ASSERT_EQ(poll(&late, 1, 5000), 1);  // the late reply is now waiting in the device
    // The value alone would not prove the drain, since the late reply comes from the same
    // brightness setting. The 6 discarded bytes in the log do.
    EXPECT_EQ(rpc.FetchDisplayBrightness(), 321);
    EXPECT_THAT(log.Texts(),
                ElementsAre("poll() failed with timeout",
                            "Failed to FetchDisplayBrightness: num_bytes_read=-1",
                            "FetchDisplayBrightness: EmptyReadBuffer: 6 bytes read and discarded"));
}

TEST(McuReplies, StaleMessageIsDiscardedBeforeTheVersionQuery) {
    SimChannels s;
    s.Core([](McuCore& core) { core.SetDorvoVersion(7); });
    // The header is a correct one, version 1 and command 110, so a header check could not tell
    // this message from the real answer. Only draining before the request keeps it out.
    ASSERT_TRUE(s.mcu.Inject(Device::kDorvo, {1, 110, 9, 9, 9, 9, 9}));
    // Gives the injected message time to arrive, so that the drain finds it.
    usleep(20 * 1000);
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_EQ(DorvoPipeRPC(&s.dorvo).GetDorvoPipeVersion(), 7u);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{
                               "GetDorvoPipeVersion: EmptyReadBuffer: 7 bytes read and discarded"});
    EXPECT_EQ(s.mcu.Requests(Device::kDorvo), (std::vector<Bytes>{{1, 110}}));
}

// Each operation must return its failure value at once. Eight calls give seven messages because
// GiveControl fails without logging, and the absence of a poll timeout in the list shows that
// nothing waited. For the pipe version, 0 is the failure value.
TEST(McuReplies, MissingChannelIsRefusedWithoutWaiting) {
    LogCapture log(LogCapture::Echo::kSilent);
    PackedDataBindingSnapshot snapshot;
    RenderStats stats;
    EXPECT_FALSE(DisplayServiceRPC(nullptr).GiveControl());
    EXPECT_FALSE(DisplayServiceRPC(nullptr).RequestFrameRender());
    EXPECT_FALSE(RenderServiceRPC(nullptr).SyncTime(0, 0, 0));
    EXPECT_FALSE(RenderServiceRPC(nullptr).ReadSnapshot(&snapshot));
    EXPECT_FALSE(RenderServiceRPC(nullptr).ReadRenderStats(&stats));
    EXPECT_FALSE(RenderServiceRPC(nullptr).RenderSync());
    EXPECT_EQ(BrightnessServiceRPC(nullptr).FetchDisplayBrightness(), -1);
    EXPECT_EQ(DorvoPipeRPC(nullptr).GetDorvoPipeVersion(), 0u);
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"Failed to request render: no RPC channel",
                                        "failed to sync time: no solvane channel",
                                        "failed to read snapshot: no solvane channel",
                                        "Failed to read render stats: no solvane channel",
                                        "Failed to send render sync: no channel",
                                        "Failed to FetchDisplayBrightness: no RPC channel",
                                        "Failed to GetDorvoPipeVersion: no RPC channel"}));
}

}  // namespace
}  // namespace vendor::vantor_quorvel::displayoffload::implementation::testing
