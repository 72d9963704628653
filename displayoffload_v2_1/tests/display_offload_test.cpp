// The service object against the simulated MCU: start-up, the methods it
// answers itself, and destruction.

#include <cutils/native_handle.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include "DisplayOffload.h"
#include "platform/log/capture.h"
#include "tests/SimChannels.h"
#include "tests/TempDir.h"

namespace vendor::vantor_quorvel::displayoffload::implementation::testing {
namespace {

using ::android::sp;
using platform::log::LogCapture;
using ::testing::Contains;
using ::testing::Not;

// One read within five seconds; -2 when nothing came.
ssize_t ReadWithin(int fd, uint8_t* buffer, size_t size) {
    // The return values stay distinct: -2 for a timeout, -1 for a read error, and 0 when the other
    // end has closed, which the side-channel test relies on.
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) != 1) return -2;
    return read(fd, buffer, size);
}

// Hands out no allocator, so reading a framebuffer fails at the point where memory is needed, even
// when the MCU has a picture.
class NoFramebufferMemory : public FramebufferAllocatorSource {
  public:
    std::shared_ptr<FramebufferAllocator> GetAllocator() override { return nullptr; }
};

// The service is declared last and so destroyed first, while the simulated MCU and the temporary
// mux file it still uses on the way out exist.
struct Rig {
    TempDir dir;
    sim::mcu::SimMcu mcu;
    sp<DisplayOffload> service;

    explicit Rig(bool withCapabilities = true) {
        dir.Write("mux", "");
        if (withCapabilities) {
            // generic 9 and 37, oem 11, custom element 0
            mcu.WithCore([](McuCore& c) {
                // Tag and value pairs: 0x08 is the generic field (9 and 0x25 = 37), 0x10 the OEM
                // field (11) and 0x18 the custom field (0).
                c.SetCapabilityReport(Bytes{0x08, 0x09, 0x08, 0x25, 0x10, 0x0B, 0x18, 0x00});
                c.SetDorvoVersion(3);
            });
        }
        // The seams swap the real device channels for the simulated ones and cut the side
        // channel's poll timeout to 50 ms.
        DisplayOffloadSeams seams;
        seams.channels = SimEnvironment(mcu);
        seams.framebufferMemory = std::make_shared<NoFramebufferMemory>();
        seams.dorvoPollTimeoutMs = 50;
        // Construction opens no device; that is left to Initialize, so a test can first mark
        // devices as missing or work with closed channels.
        service = new DisplayOffload(DisplayOffloadPaths{}, seams);
    }
    Status Initialize(const std::string& mux) {
        return service->Initialize(mux, dir.Path("backlight"), dir.Path("panel"));
    }
};

TEST(DisplayOffloadStartup, MuxCandidatesAndMissingDevices) {
    struct Case {
        const char* name;
        std::string mux;  // "$" is the temporary directory
        int missing;      // a Device, or -1
        Status status;
        std::vector<std::string> errors;
    };
    // The number in the third column is the device index, in the order display, render,
    // brightness, side channel. The first row shows that a missing first mux path is not an error
    // as long as a later one in the comma-separated list opens.
    const Case cases[] = {
        {"second mux candidate", "$/absent,$/mux", -1, Status::SUCCESS, {}},
        {"no mux",
         "$/absent,$/absent2",
         -1,
         Status::FAILED,
         {"Failed to open display mux file: 2"}},
        {"no display device", "$/mux", 0, Status::FAILED, {"Failed to open SPI display file: 2"}},
        {"no render device", "$/mux", 1, Status::FAILED, {"Failed to open SPI render file: 2"}},
        {"no brightness device",
         "$/mux",
         2,
         Status::FAILED,
         {"Failed to open SPI brightness file: 2"}},
        {"no side-channel device",
         "$/mux",
         3,
         Status::FAILED,
         {"Failed to open SPI DORVO file: 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        if (c.missing >= 0) rig.mcu.SetMissing(static_cast<Device>(c.missing), true);
        std::string mux = c.mux;
        // Replaces every "$", since a list may hold several. The last character of the directory
        // path is dropped because the text after "$" brings its own slash, so "$/mux" becomes the
        // path of the mux file.
        for (size_t at; (at = mux.find('$')) != std::string::npos;) {
            mux.replace(at, 1, rig.dir.Path("").substr(0, rig.dir.Path("").size() - 1));
        }
        LogCapture log(LogCapture::Echo::kSilent);
        EXPECT_EQ(rig.Initialize(mux), c.status);
        for (const std::string& e : c.errors) EXPECT_THAT(log.Texts(), Contains(e));
        // Every device is still tried, so the log names each missing one.
        for (int d = 0; d < sim::mcu::kDeviceCount; ++d) {
            EXPECT_EQ(rig.mcu.OpenCount(static_cast<Device>(d)), d == c.missing ? 0 : 1);
        }
        // Only the row without any mux file leaves the file empty. With a device missing the start
        // fails, yet the mux is still set to 1.
        const bool muxOpened = c.errors.empty() || c.missing >= 0;
        EXPECT_EQ(rig.dir.Read("mux"), muxOpened ? "1\n" : "");
    }
}

TEST(DisplayOffloadStartup, SyncsTimeAndReadsCapabilities) {
    Rig rig;
    LogCapture log(LogCapture::Echo::kSilent);
    ASSERT_EQ(rig.Initialize(rig.dir.Path("mux")), Status::SUCCESS);
    auto render = rig.mcu.Requests(Device::kRender);
    // Start-up sends three render messages: the two of the time sync, then the capability request
    // {1, 9}.
    ASSERT_EQ(render.size(), 3u);
    // Just the two leading bytes are compared, because the rest of the time messages depends on
    // the clock and time zone of the machine.
    EXPECT_EQ(Bytes(render[0].begin(), render[0].begin() + 2), (Bytes{1, 1}));
    EXPECT_EQ(Bytes(render[1].begin(), render[1].begin() + 2), (Bytes{1, 8}));
    EXPECT_EQ(render[2], (Bytes{1, 9}));
    EXPECT_THAT(log.Texts(), Contains("Set display mux select to 1"));

    // The callback copies the entries so they can be compared after the call. The counter shows
    // that the answer came exactly once and before the method returned.
    std::vector<std::pair<uint32_t, std::string>> got;
    int calls = 0;
    rig.service->getOffloadCapability([&](Status s, const hidl_vec<V2_1::OffloadCapability>& caps) {
        ++calls;
        EXPECT_EQ(s, Status::SUCCESS);
        for (const auto& c : caps) got.emplace_back(static_cast<uint32_t>(c.kind), c.name);
    });
    EXPECT_EQ(calls, 1);
    // The kinds are 0 for generic, 1 for OEM and 2 for custom layout elements.
    EXPECT_EQ(got, (std::vector<std::pair<uint32_t, std::string>>{{0, "vhm.day.steps"},
                                                                  {0, "vhm.day.flights_of_stairs"},
                                                                  {1, "tilt.tilted"},
                                                                  {2, "corvix.x-center-group"}}));
    EXPECT_THAT(log.Texts(), Contains(":getOffloadCapability"));
}

TEST(DisplayOffloadStartup, MissingReportAndDisplayConfigStillStart) {
    Rig rig(/*withCapabilities=*/false);
    // This switch acts on state shared by the whole process, so it is turned back right after
    // Initialize. The last line of the test initializes the shared instance again for the tests
    // that follow.
    DisplayConfig::setInitializeFailsForTesting(true);
    LogCapture log(LogCapture::Echo::kSilent);
    // Neither a missing capability report nor a failed display config stops the start-up; the
    // missing report shows up later, when the capabilities are asked for.
    EXPECT_EQ(rig.Initialize(rig.dir.Path("mux")), Status::SUCCESS);
    DisplayConfig::setInitializeFailsForTesting(false);
    EXPECT_THAT(log.Texts(), Contains("Failed to initialize display config"));
    // Asks twice, since the failure must be answered the same way each time, with an empty list.
    for (int i = 0; i < 2; ++i) {
        int calls = 0;
        rig.service->getOffloadCapability(
            [&](Status s, const hidl_vec<V2_1::OffloadCapability>& caps) {
                ++calls;
                EXPECT_EQ(s, Status::FAILED);
                EXPECT_EQ(caps.size(), 0u);
            });
        EXPECT_EQ(calls, 1);
    }
    DisplayConfig::getInstance().initialize();
}

TEST(DisplayOffload, MethodsWithoutMcuWork) {
    Rig rig;
    ASSERT_EQ(rig.Initialize(rig.dir.Path("mux")), Status::SUCCESS);
    // Start-up has already sent messages. Clearing them lets the loop at the end show that none of
    // these calls reached a device.
    rig.mcu.WithCore([](McuCore& c) { c.ClearRequests(); });
    int calls = 0;
    rig.service->evaluateBinding(12345, [&](Status, const hidl_vec<V1_0::KeyValuePair>& values) {
        ++calls;
        EXPECT_EQ(values.size(), 0u);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(rig.service->sendCustomCommand({}), Status::SUCCESS);
    EXPECT_EQ(rig.service->sendCustomCommand(std::vector<uint8_t>{1, 2, 3}), Status::SUCCESS);

    LogCapture log(LogCapture::Echo::kSilent);
    calls = 0;
    // The rig gives the MCU version 3, but no pipe has been created yet, so the answer is FAILED
    // with version 0.
    rig.service->getDorvoPipeVersion([&](Status s, uint32_t version) {
        ++calls;
        EXPECT_EQ(s, Status::FAILED);
        EXPECT_EQ(version, 0u);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{":getDorvoPipeVersion, version invalid"});
    for (int d = 0; d < sim::mcu::kDeviceCount; ++d) {
        EXPECT_TRUE(rig.mcu.Requests(static_cast<Device>(d)).empty());
    }
}

TEST(DisplayOffload, SideChannelThroughTheInterface) {
    Rig rig;
    ASSERT_EQ(rig.Initialize(rig.dir.Path("mux")), Status::SUCCESS);
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    // Makes room for one descriptor and no integers.
    native_handle_t* handle = native_handle_create(1, 0);
    handle->data[0] = fds[1];
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_EQ(rig.service->createDorvoPipe(::android::hardware::hidl_handle(handle)),
              Status::SUCCESS);
    // The echo below still works after this close, so the service holds a descriptor of its own.
    // The test's copy has to go, or the other end would never see the stream end.
    // native_handle_delete frees the handle without closing what is in it, hence the separate
    // close.
    close(fds[1]);
    native_handle_delete(handle);
    rig.service->getDorvoPipeVersion([](Status s, uint32_t version) {
        EXPECT_EQ(s, Status::SUCCESS);
        EXPECT_EQ(version, 3u);
    });
    EXPECT_THAT(log.Texts(), Contains(":getDorvoPipeVersion, version=3"));
    // The leading 6 equals the size of the whole frame, four bytes of head and two of text.
    const uint8_t frame[] = {6, 0, 0, 0, 'h', 'i'};
    ASSERT_EQ(write(fds[0], frame, sizeof(frame)), 6);
    uint8_t echo[16];
    EXPECT_EQ(ReadWithin(fds[0], echo, sizeof(echo)), 6);
    // Destroyed while forwarding: the thread stops before its channels go, the
    // mux returns to 1 and the client's end closes.
    rig.service.clear();
    // 0 is the end of the stream: the service has closed the last descriptor of the client's peer.
    EXPECT_EQ(ReadWithin(fds[0], echo, sizeof(echo)), 0);
    // The first 1 was written by Initialize, the second during destruction.
    EXPECT_EQ(rig.dir.Read("mux"), "1\n1\n");
    close(fds[0]);
}

TEST(DisplayOffload, SnapshotAndFramebufferFailure) {
    Rig rig;
    ASSERT_EQ(rig.Initialize(rig.dir.Path("mux")), Status::SUCCESS);
    std::array<uint8_t, 624> record{};
    // Byte 0 is the version that appears in the log line below.
    record[0] = 14;
    record[5] = 0x10;  // heart rate present
    // The value comes back as {0, 61}, high byte first, so offset 233 is the low byte of the
    // 16-bit heart rate.
    record[233] = 61;
    rig.mcu.WithCore([&](McuCore& c) { c.SetSnapshot(record); });
    LogCapture log(LogCapture::Echo::kSilent);
    int calls = 0;
    rig.service->fetchDataSnapshot([&](const hidl_vec<V1_0::KeyValuePair>& pairs) {
        ++calls;
        // An ASSERT inside the lambda leaves just the lambda, which is enough to keep the index
        // below within range.
        ASSERT_EQ(pairs.size(), 4u);
        EXPECT_EQ(std::string(pairs[1].key), "uint16:vhm.hr.bpm");
        EXPECT_EQ(std::vector<uint8_t>(pairs[1].value), (std::vector<uint8_t>{0, 61}));
    });
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(
        log.Texts(),
        Contains("Successfully retrieved data snapshot (version=14, size=624, #kv_pairs=4)"));

    // The silence makes the next snapshot fail, and its callback must still run, with no pairs.
    // The framebuffer is filled with 2 * 2 * 4 = 16 bytes so that the read fails for want of an
    // allocator and not for want of a picture.
    rig.mcu.WithCore([](McuCore& c) {
        c.SetFault(Device::kRender, 4, {FaultKind::kSilence});
        c.SetFramebuffer(1, 2, 2, Bytes(16));
    });
    calls = 0;
    rig.service->fetchDataSnapshot([&](const hidl_vec<V1_0::KeyValuePair>& pairs) {
        ++calls;
        EXPECT_EQ(pairs.size(), 0u);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(log.Texts(), Contains("Failed to retrieve data snapshot"));

    calls = 0;
    rig.service->readFramebuffer([&](Status s, const V2_0::BitmapDrawable& drawable) {
        ++calls;
        EXPECT_EQ(s, Status::FAILED);
        EXPECT_EQ(drawable.bitmap.width, 0u);
        EXPECT_EQ(drawable.bitmap.memory.handle(), nullptr);
        EXPECT_EQ(drawable.bitmap.memory.size(), 0u);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(log.Texts(), Contains("Failed to initialize bitmap: no allocator"));
    rig.mcu.WaitForRequests(Device::kDisplay, 3, std::chrono::seconds(2));
    // The reset is the last display message even though the framebuffer read failed.
    EXPECT_EQ(rig.mcu.Requests(Device::kDisplay).back(), (Bytes{1, 2}));
}

TEST(DisplayOffload, FramebufferAnswerComesBeforeTheDisplayReset) {
    Rig rig;  // not initialised: the display channel is closed, so the
              // render request and the reset both fail, each logged
    LogCapture log(LogCapture::Echo::kSilent);
    int calls = 0;
    // Holds the log as it stood when the callback ran. Comparing it with the final log shows that
    // the reset was attempted after the answer and not before.
    std::vector<std::string> loggedAtAnswer;
    rig.service->readFramebuffer([&](Status s, const V2_0::BitmapDrawable&) {
        ++calls;
        EXPECT_EQ(s, Status::FAILED);
        loggedAtAnswer = log.Texts();
    });
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(loggedAtAnswer,
                Contains("Failed to retrieve framebuffer from MCU: render request failed"));
    EXPECT_THAT(loggedAtAnswer, Not(Contains("Failed to reset MCU display service")));
    EXPECT_THAT(log.Texts(), Contains("Failed to reset MCU display service"));
}

TEST(DisplayOffload, RenderingRoundTripUsesTheFetchedBrightness) {
    Rig rig;
    rig.dir.Write("backlight", "200\n");
    rig.dir.Write("panel", "ON@90");
    ASSERT_EQ(rig.Initialize(rig.dir.Path("mux")), Status::SUCCESS);
    // 1100 is what the fetch returns, but it is not what gets sent: the fetch allows the next
    // beginRendering to read the backlight file, which holds 200.
    rig.mcu.WithCore([](McuCore& c) { c.SetBrightnessDbv(1100); });
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_EQ(rig.service->beginDisplayControl(), Status::SUCCESS);
    EXPECT_EQ(rig.service->fetchDisplayBrightnessValue(), 1100);
    EXPECT_EQ(rig.service->beginRendering(), Status::SUCCESS);
    rig.service->endRendering();
    EXPECT_EQ(rig.service->beginRendering(), Status::SUCCESS);  // no fetch since: brightness 0
    rig.service->endDisplayControl();
    // The five messages are reset, take, give, reset, take. The size is asserted before indexing,
    // and the two take messages stand at 1 and 4.
    rig.mcu.WaitForRequests(Device::kDisplay, 5, std::chrono::seconds(2));
    auto display = rig.mcu.Requests(Device::kDisplay);
    ASSERT_EQ(display.size(), 5u);
    EXPECT_EQ(display[1], (Bytes{1, 1, 0, 90, 200}));
    EXPECT_EQ(display[2], (Bytes{1, 0}));
    EXPECT_EQ(display[4], (Bytes{1, 1, 0, 90, 0}));
    // 1 from Initialize, 0 from beginDisplayControl and 1 from endDisplayControl; the two
    // successful beginRendering calls add nothing.
    EXPECT_EQ(rig.dir.Read("mux"), "1\n0\n1\n");
    EXPECT_THAT(log.Texts(), Not(Contains("WaitEndRenderingAck: failed to read MCUPacketStatus")));
}

}  // namespace
}  // namespace vendor::vantor_quorvel::displayoffload::implementation::testing
