// The service program's sequence, run in this process against the simulated
// MCU, serving a client in another process over the transport.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <hidl/HidlTransportSupport.h>
#include <hidl/testing/process_helpers.h>
#include <servicemanager/testing/ServiceManagerFixture.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <transport/testing/RawPeer.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/log/capture.h"
#include "service/DisplayOffloadService.h"
#include "tests/SimChannels.h"
#include "tests/TempDir.h"

namespace vendor::vantor_quorvel::displayoffload::implementation::testing {
namespace {

using platform::log::LogCapture;
using ::testing::Contains;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

TEST(DisplayOffloadService, ServesAClientInAnotherProcessAndStopsGracefully) {
    transport::testing::ServiceManagerFixture manager;
    ASSERT_TRUE(manager.ok());
    hidl_test::ChildProcess allocator(ALLOCATOR_PATH, {});
    ASSERT_GT(allocator.pid(), 0);

    TempDir dir;
    dir.Write("mux", "");
    // The MCU's frame: an ImageMagick picture as blue, green, red and a
    // fourth byte that is not alpha.
    const std::string original = dir.Path("original.png");
    ASSERT_EQ(system(("convert -size 64x48 plasma:fractal -seed 3 -alpha off -depth 8 " + original +
                      " && convert " + original +
                      " -alpha set -channel A -evaluate set 50% +channel -depth 8 bgra:" +
                      dir.Path("frame.bgra"))
                         .c_str()),
              0);
    const std::string frame = dir.Read("frame.bgra");
    ASSERT_EQ(frame.size(), 64u * 48 * 4);
    dir.Write("panel", "LP@30");
    sim::mcu::SimMcu mcu;
    mcu.WithCore([&](McuCore& c) {
        c.SetCapabilityReport(Bytes{0x08, 0x09, 0x10, 0x0B});
        c.SetFramebuffer(1, 64, 48, Bytes(frame.begin(), frame.end()));
        std::array<uint8_t, 624> record{};
        record[0] = 14;
        record[6] = 0x02;  // tilt present
        c.SetSnapshot(record);
    });

    ServiceOptions options;
    options.startDelay = std::chrono::milliseconds(0);
    options.create = [&] {
        DisplayOffloadPaths paths;
        paths.muxCandidates = dir.Path("mux");
        paths.backlight = dir.Path("backlight");
        paths.panelState = dir.Path("panel");
        DisplayOffloadSeams seams;
        seams.channels = SimEnvironment(mcu);
        return ::android::sp<DisplayOffload>(new DisplayOffload(paths, seams));
    };
    LogCapture log(LogCapture::Echo::kSilent);
    std::future<int> exitCode =
        std::async(std::launch::async, [&] { return RunDisplayOffloadService(options); });

    // A hostile peer first: a table of malformed raw frames, ten thousand in
    // all, leaves the service's descriptors and memory where they were, and
    // the client below is served as usual.
    {
        using namespace transport::testing;
        const std::string name = std::string(V2_1::IDisplayOffload::descriptor) + "/default";
        RawObject service;
        for (int i = 0; i < 1000 && service.id == 0; ++i) {
            service = rawLookup(manager.directory(), name);
            if (service.id == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_NE(service.id, 0u);
        const std::string path = manager.directory() + "/" + service.key;
        constexpr uint32_t kGetDorvoPipeVersion = 36;
        ASSERT_EQ(sendMalformedFrames(path, service.id, kGetDorvoPipeVersion, 20),
                  std::vector<std::string>{});
        const size_t fds = quietDescriptors(getpid());
        const size_t rss = residentKiB(getpid());
        EXPECT_EQ(sendMalformedFrames(path, service.id, kGetDorvoPipeVersion, 530),
                  std::vector<std::string>{});
        EXPECT_LE(descriptorsSettleTo(getpid(), fds), fds);
        if (kResidentMemoryIsMeaningful) {
            EXPECT_LT(residentKiB(getpid()), rss + 2048);
        }
    }

    const std::string output = dir.Path("client.txt");
    hidl_test::ChildProcess client(CLIENT_PATH, {output, dir.Path("received.rgba")});
    ASSERT_GT(client.pid(), 0);
    const int clientStatus = client.wait();
    EXPECT_TRUE(WIFEXITED(clientStatus) && WEXITSTATUS(clientStatus) == 0) << clientStatus;

    ::android::hardware::shutdownRpcThreadpool();
    ASSERT_EQ(exitCode.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(exitCode.get(), 0);
    allocator.stop(SIGTERM);

    EXPECT_EQ(
        Lines(dir.Read("client.txt")),
        (std::vector<std::string>{
            "remote 1", "capabilities 0 0:vhm.day.steps 1:tilt.tilted", "dorvo 4 0",
            "snapshot 3 uint32:vhm.snapshot.version uint32:tilt.tilted "
            "uint64:tilt.tilted.timestamp.ns",
            "framebuffer 0 64x48 256 1 ashmem mapped 12288", "beginDisplayControl 0", "done"}));
    // The client's pixels are the picture, pixel for pixel.
    ASSERT_EQ(system(("convert -size 64x48 -depth 8 rgba:" + dir.Path("received.rgba") + " " +
                      dir.Path("received.png"))
                         .c_str()),
              0);
    EXPECT_EQ(system(("compare -metric AE " + original + " " + dir.Path("received.png") +
                      " null: 2>/dev/null")
                         .c_str()),
              0);
    // Start-up, the client's display control, then the destructor.
    EXPECT_EQ(dir.Read("mux"), "1\n0\n1\n1\n");
    const auto texts = log.Texts();
    EXPECT_THAT(texts, Contains("Configure rpc thread pool."));
    EXPECT_THAT(texts, Contains("DisplayOffload HAL stopped gracefully."));
}

}  // namespace
}  // namespace vendor::vantor_quorvel::displayoffload::implementation::testing
