// Layout packets against the simulated MCU: counts, render syncs, the cache
// of the last layout, failures part-way, and the service's layout methods.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pictra/VxLayoutPacketizer.h>

#include "DisplayOffload.h"
#include "layout/BitmapStorage.h"
#include "layout/LayoutTransmission.h"
#include "platform/log/capture.h"
#include "tests/LayoutFixtures.h"
#include "tests/SimChannels.h"
#include "tests/TempDir.h"

namespace vendor::vantor_quorvel::displayoffload::implementation::testing {
namespace {

using platform::log::LogCapture;
using ::testing::Contains;
using ::testing::Not;

// Sends layouts to a simulated MCU and compares the render commands it received, in order, with
// the expected sequence. SizedLayout makes streams of an exact packet count, Rig drives the
// transmission directly, and ServiceRig goes through the whole service. A full transfer is Reset,
// packets and syncs, while a layout equal to the last one sent completely needs just a Resume. The
// recorded requests have to be cleared between steps, or commands of an earlier send would be
// counted again.
constexpr uint8_t kReset = 3, kPacket = 2, kSync = 7, kPause = 10, kResume = 11;

// A built layout whose stream fills `packets` packets, the last `lastBytes`
// long; `variant` changes the stream's last content byte.
struct SizedLayout {
    pictra::VxLayout layout;
    BitmapStorage storage;

    // Finds the text length by trial, because the stream adds its own bytes around the text. If
    // the target is 100 and a text of 100 gives a stream of 112, the next try uses 100 + 100 - 112
    // = 88. Several tries are allowed since the added bytes may change with the length. The last
    // packet must have room for more than those added bytes when it is the only one.
    SizedLayout(size_t packets, size_t lastBytes = pictra::kVxPacketCapacity, char variant = 'x') {
        const size_t target = (packets - 1) * pictra::kVxPacketCapacity + lastBytes;
        size_t length = target;
        for (int attempt = 0; attempt < 8; ++attempt) {
            pictra::VxLayout probe;
            pictra::VxLayoutBuilder b(&probe, &storage);
            b.writeKeyValuePair("k", std::string(length, 'x'));
            b.build();
            const size_t size = pictra::VxLayoutPacketizer(probe, storage).stream().size();
            if (size == target) break;
            length = length + target - size;
        }
        pictra::VxLayoutBuilder b(&layout, &storage);
        std::string value(length, 'x');
        // Replacing a character keeps the length, so two variants differ in content but not in
        // size or packet count.
        value.back() = variant;
        b.writeKeyValuePair("k", value);
        b.build();
    }
    size_t StreamSize() const {
        return pictra::VxLayoutPacketizer(layout, storage).stream().size();
    }
};

// The channels come first because render points into them: they are built before it and destroyed
// after it.
struct Rig {
    SimChannels sim;
    LayoutTransmission transmission{ServiceClock::System()};
    RenderServiceRPC render{&sim.render};

    ServiceStatus Send(const SizedLayout& l) {
        // Forgets earlier requests, so Commands() afterwards shows this send alone.
        sim.Core([](McuCore& c) { c.ClearRequests(); });
        return transmission.SendLayout(l.layout, l.storage, render);
    }
    // What the MCU received; a sync acknowledged on the same channel first
    // makes sure it has handled everything sent before.
    Bytes Commands() {
        EXPECT_TRUE(render.RenderSync());
        Bytes commands;
        sim.Core([&](McuCore& c) { commands = c.RenderCommands(); });
        // Drops the sync this method sent itself; what remains are the commands of the transfer.
        commands.pop_back();
        return commands;
    }
    Bytes Received() {
        EXPECT_TRUE(render.RenderSync());
        Bytes layout;
        sim.Core([&](McuCore& c) { layout = c.ReceivedLayout(); });
        return layout;
    }
};

// Spells out runs of commands: {kReset, 1}, {kPacket, 2} becomes 3, 2, 2.
Bytes Expected(std::initializer_list<std::pair<uint8_t, size_t>> runs) {
    Bytes out;
    for (const auto& [command, count] : runs) out.insert(out.end(), count, command);
    return out;
}

// A sync is due after 40 packets, and one more at the end if packets were sent since the last. At
// 40 and 80 the regular sync is also the last, so no extra one may follow; at 41 the single packet
// left over needs its own.
TEST(LayoutTransmission, RenderSyncsFollowEveryFortiethAndTheLastPacket) {
    struct Case {
        size_t packets;
        Bytes commands;
        const char* finalSyncLog;
    };
    const Case cases[] = {
        {1, Expected({{kReset, 1}, {kPacket, 1}, {kSync, 1}}),
         "1 packets sent since last render sync, sending one final render sync."},
        {40, Expected({{kReset, 1}, {kPacket, 40}, {kSync, 1}}), nullptr},
        {41, Expected({{kReset, 1}, {kPacket, 40}, {kSync, 1}, {kPacket, 1}, {kSync, 1}}),
         "1 packets sent since last render sync, sending one final render sync."},
        {80, Expected({{kReset, 1}, {kPacket, 40}, {kSync, 1}, {kPacket, 40}, {kSync, 1}}),
         nullptr},
    };
    for (const Case& c : cases) {
        Rig rig;
        SizedLayout layout(c.packets, 100);
        LogCapture log(LogCapture::Echo::kSilent);
        ASSERT_EQ(rig.Send(layout), ServiceStatus::SUCCESS) << c.packets;
        EXPECT_EQ(rig.Commands(), c.commands) << c.packets;
        if (c.finalSyncLog != nullptr) {
            EXPECT_THAT(log.Texts(), Contains(c.finalSyncLog));
        } else {
            EXPECT_FALSE(log.ContainsText("sending one final render sync"));
        }
        EXPECT_THAT(
            log.Texts(),
            Contains(::testing::StartsWith("SendLayout succeeded; Sent " +
                                           std::to_string(layout.StreamSize()) + " bytes in ")));
        pictra::VxLayoutPacketizer packetizer(layout.layout, layout.storage);
        // Joined together, the packets must give back the packetizer's stream byte for byte,
        // including the short last packet of 100 bytes.
        EXPECT_EQ(rig.Received(), packetizer.stream());
    }
}

// Checks the largest layout that fits, then one that is a single byte longer.
TEST(LayoutTransmission, TheCacheHoldsAtMost8192Packets) {
    Rig rig;
    SizedLayout full(8192);
    ASSERT_EQ(rig.Send(full), ServiceStatus::SUCCESS);
    const Bytes commands = rig.Commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), kPacket), 8192);
    // 8192 packets hold 204 full groups of 40, which is 8160; the remaining 32 get the final sync,
    // making 205.
    EXPECT_EQ(std::count(commands.begin(), commands.end(), kSync), 205);
    EXPECT_EQ(rig.transmission.PacketCount(), 8192u);

    SizedLayout tooLarge(8193, 1);
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_EQ(rig.Send(tooLarge), ServiceStatus::FAILED);
    EXPECT_THAT(log.Texts(), Contains("SendLayout failed; serialized data too large"));
    // The size is checked before anything is sent, so the MCU sees no command from this attempt.
    EXPECT_TRUE(rig.Commands().empty());  // no render Reset
    EXPECT_FALSE(rig.transmission.LastSendComplete());
    // The MCU's copy is no longer trusted: the same full layout goes again.
    ASSERT_EQ(rig.Send(full), ServiceStatus::SUCCESS);
    // A Resume would come first if the earlier copy still counted as sent.
    EXPECT_EQ(rig.Commands().front(), kReset);
}

TEST(LayoutTransmission, AnUnchangedLayoutOnlyResumes) {
    Rig rig;
    SizedLayout layout(3, 50);
    ASSERT_EQ(rig.Send(layout), ServiceStatus::SUCCESS);
    LogCapture log(LogCapture::Echo::kSilent);
    ASSERT_EQ(rig.Send(layout), ServiceStatus::SUCCESS);
    EXPECT_EQ(rig.Commands(), Bytes{kResume});
    EXPECT_THAT(log.Texts(), Contains("SendLayout no differences detected"));

    // One byte different in the last packet: everything again.
    SizedLayout changed(3, 50, 'y');
    ASSERT_EQ(rig.Send(changed), ServiceStatus::SUCCESS);
    EXPECT_EQ(rig.Commands(), Expected({{kReset, 1}, {kPacket, 3}, {kSync, 1}}));
}

TEST(LayoutTransmission, EmptyLayoutResetsWithoutPackets) {
    Rig rig;
    // A layout with content goes first, so that the empty one differs from what was last sent.
    ASSERT_EQ(rig.Send(SizedLayout(2)), ServiceStatus::SUCCESS);
    SizedLayout empty(1);
    empty.layout = pictra::VxLayout();  // never built: no stream
    LogCapture log(LogCapture::Echo::kSilent);
    ASSERT_EQ(rig.Send(empty), ServiceStatus::SUCCESS);
    // No packet was sent since the Reset, so no final sync follows.
    EXPECT_EQ(rig.Commands(), Bytes{kReset});
    EXPECT_THAT(log.Texts(), Contains(::testing::StartsWith("SendLayout succeeded; Sent 0 bytes")));
    ASSERT_EQ(rig.Send(empty), ServiceStatus::SUCCESS);
    // An empty layout is remembered like any other, and sending it again just resumes.
    EXPECT_EQ(rig.Commands(), Bytes{kResume});
}

// The render device stops taking packets after `failAt` of them.
class FailingRender : public RenderServiceRPC {
  public:
    FailingRender(SolvaneChannel* channel, int failAt) : RenderServiceRPC(channel), left_(failAt) {}
    bool SendRenderPacket(const uint8_t* data, size_t length) override {
        // Counts down before comparing: with 9, nine packets pass and the tenth is refused without
        // reaching the channel, as are all later ones.
        if (--left_ < 0) return false;
        return RenderServiceRPC::SendRenderPacket(data, length);
    }

  private:
    int left_;
};

TEST(LayoutTransmission, ATransferThatFailedIsSentInFullNextTime) {
    Rig rig;
    SizedLayout layout(50);
    // Uses the same channel as the rig's own render service, so the rig can still read what
    // arrived.
    FailingRender failing(&rig.sim.render, 9);
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_EQ(rig.transmission.SendLayout(layout.layout, layout.storage, failing),
              ServiceStatus::FAILED);
    EXPECT_THAT(log.Texts(), Contains("SendLayout failed; packet send failed"));
    // The transfer stops at the refused packet, and no sync is sent for the nine that got through.
    EXPECT_EQ(rig.Commands(), Expected({{kReset, 1}, {kPacket, 9}}));
    ASSERT_EQ(rig.Send(layout), ServiceStatus::SUCCESS);
    EXPECT_EQ(rig.Commands(),
              Expected({{kReset, 1}, {kPacket, 40}, {kSync, 1}, {kPacket, 10}, {kSync, 1}}));
}

TEST(LayoutTransmission, ASyncTheMcuDoesNotAcknowledgeFailsTheTransfer) {
    Rig rig;
    // The MCU stays silent on syncs, so the two packets go out and the final sync is what fails.
    // Commands() is of no use here, as it relies on a sync itself.
    rig.sim.SetFault(Device::kRender, kSync, Fault{FaultKind::kSilence});
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_EQ(rig.Send(SizedLayout(2)), ServiceStatus::FAILED);
    EXPECT_THAT(log.Texts(), Contains("SendLayout failed; render sync failed"));
    EXPECT_FALSE(rig.transmission.LastSendComplete());
}

// The service's layout methods against the simulated MCU.
struct ServiceRig {
    TempDir dir;
    sim::mcu::SimMcu mcu;
    ::android::sp<DisplayOffload> service;

    ServiceRig() {
        dir.Write("mux", "");
        DisplayOffloadSeams seams;
        seams.channels = SimEnvironment(mcu);
        seams.dorvoPollTimeoutMs = 50;
        service = new DisplayOffload(DisplayOffloadPaths{}, seams);
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_EQ(service->Initialize(dir.Path("mux"), dir.Path("b"), dir.Path("p")),
                  Status::SUCCESS);
    }
    // Adds the same ids and values at each call, so that two calls with a reset between them build
    // the same stream.
    void AddFace() {
        service->addPrimitive(Bool(kVisible, true));
        service->addPrimitive(Uint(kRed, 0xff00ff00));
        service->addPrimitive(Float(1100, 0));
        service->addPrimitive(Float(1105, 40));
        service->addOffloadMetric(Metric(2000, "time.sec.deg"));
        service->addArcPath(Arc(10, 1105, 1100, 2000));
        service->addRectShape(Rect(11, 1105, 1105));
        service->addTranslationGroup(Group(1, {10, 11}, 1105, 1105));
    }
    // Waits until the MCU has `count` render requests, then takes them.
    Bytes Commands(size_t count) {
        EXPECT_TRUE(mcu.WaitForRequests(Device::kRender, count, std::chrono::seconds(5)));
        Bytes commands;
        mcu.WithCore([&](McuCore& c) {
            commands = c.RenderCommands();
            c.ClearRequests();
        });
        return commands;
    }
};

// A reset drops the service's resources but not the record of the last layout sent. Building the
// same face again therefore gives a Resume instead of a new transfer.
TEST(DisplayOffloadLayout, ResetAndTheSameResourcesGivePauseThenResume) {
    ServiceRig rig;
    rig.Commands(2);  // the time sync at start-up
    rig.AddFace();
    ASSERT_EQ(rig.service->setRootResourceId(1), Status::SUCCESS);
    Bytes first = rig.Commands(3);
    EXPECT_EQ(first, Expected({{kReset, 1}, {kPacket, 1}, {kSync, 1}}));

    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_EQ(rig.service->reset(), Status::SUCCESS);
    // Fails during the build and sends nothing, which is why the Pause and the Resume below stand
    // next to each other.
    EXPECT_EQ(rig.service->setRootResourceId(1), Status(1));  // nothing stored any more
    EXPECT_THAT(log.Texts(), Contains("Layout failed to build"));
    rig.AddFace();
    ASSERT_EQ(rig.service->setRootResourceId(1), Status::SUCCESS);
    EXPECT_EQ(rig.Commands(2), (Bytes{kPause, kResume}));
    EXPECT_THAT(log.Texts(), Contains("reset"));

    // The reserved root builds and sends nothing: the next request is the Pause.
    EXPECT_EQ(rig.service->setRootResourceId(0x10003), Status::SUCCESS);
    rig.service->reset();
    EXPECT_EQ(rig.Commands(1), Bytes{kPause});
}

// A failed build hands its result code on as the status. The Pause of the following reset is the
// first request the MCU sees, which shows that nothing was sent before it.
TEST(DisplayOffloadLayout, BuildFailuresPassTheirResultAndSendNothing) {
    ServiceRig rig;
    rig.Commands(2);  // the time sync at start-up
    rig.AddFace();
    // Group 2 is its own child, so building it ends with the cycle result 1 even though the face
    // beside it is sound.
    rig.service->addTranslationGroup(Group(2, {2}, 1105, 1105));
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_EQ(rig.service->setRootResourceId(2), Status(1));
    rig.service->reset();
    EXPECT_EQ(rig.Commands(1), Bytes{kPause});

    V2_0::BitmapDrawable drawable{};
    drawable.id = 30;
    // This format takes four bytes a pixel, so a row of 4 needs 16 bytes and the bitmap 64; only
    // 16 are supplied, and the drawable is refused when added.
    drawable.bitmap = SharedBitmap(4, 4, 1, std::vector<uint8_t>(16));  // rows of 4 bytes
    EXPECT_EQ(rig.service->addBitmapDrawable(drawable), Status::INVALID_ARGUMENT);
    EXPECT_EQ(rig.service->addGlyphSpritesResource({}), Status::INVALID_ARGUMENT);
}

// Clearing the resources does not depend on the MCU, so reset succeeds and the lost Pause appears
// in the log alone.
TEST(DisplayOffloadLayout, APauseTheMcuCannotTakeIsLoggedAndResetStillSucceeds) {
    ServiceRig rig;
    rig.mcu.HangUp(Device::kRender);
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_EQ(rig.service->reset(), Status::SUCCESS);
    // The match is on the whole text, so the line break at its end counts.
    EXPECT_THAT(log.Texts(), Contains("failed to send Pause command\n"));
}

}  // namespace
}  // namespace vendor::vantor_quorvel::displayoffload::implementation::testing
