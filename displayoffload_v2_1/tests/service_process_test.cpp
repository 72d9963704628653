// The service program's sequence, run in this process against the simulated
// MCU, serving a client in another process over the transport.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <hidl/HidlTransportSupport.h>
#include <servicemanager/testing/ServiceManagerFixture.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/log/capture.h"
#include "service/DisplayOffloadService.h"
#include "tests/SimChannels.h"
#include "tests/TempDir.h"

extern char** environ;

namespace vendor::vantor_quorvel::displayoffload::implementation::testing {
namespace {

using platform::log::LogCapture;
using ::testing::Contains;

pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// Exit code of `pid`, waiting at most `limit`; -1 (after killing it) otherwise.
int Reap(pid_t pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
    const pid_t allocator = Spawn({ALLOCATOR_PATH});
    ASSERT_GT(allocator, 0);

    TempDir dir;
    dir.Write("mux", "");
    dir.Write("panel", "LP@30");
    sim::mcu::SimMcu mcu;
    mcu.WithCore([](McuCore& c) {
        c.SetCapabilityReport(Bytes{0x08, 0x09, 0x10, 0x0B});
        c.SetFramebuffer(1, 2, 1, {10, 20, 30, 40, 1, 2, 3, 4});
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

    const std::string output = dir.Path("client.txt");
    const pid_t client = Spawn({CLIENT_PATH, output});
    ASSERT_GT(client, 0);
    EXPECT_EQ(Reap(client, std::chrono::seconds(30)), 0);

    ::android::hardware::shutdownRpcThreadpool();
    ASSERT_EQ(exitCode.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(exitCode.get(), 0);
    kill(allocator, SIGTERM);
    Reap(allocator, std::chrono::seconds(5));

    EXPECT_EQ(Lines(dir.Read("client.txt")),
              (std::vector<std::string>{"remote 1", "capabilities 0 0:vhm.day.steps 1:tilt.tilted",
                                        "dorvo 4 0",
                                        "snapshot 3 uint32:vhm.snapshot.version uint32:tilt.tilted "
                                        "uint64:tilt.tilted.timestamp.ns",
                                        "framebuffer 0 2x1 8 1 ashmem 30 20 10 255 3 2 1 255",
                                        "beginDisplayControl 0", "done"}));
    // Start-up, the client's display control, then the destructor.
    EXPECT_EQ(dir.Read("mux"), "1\n0\n1\n1\n");
    const auto texts = log.Texts();
    EXPECT_THAT(texts, Contains("Configure rpc thread pool."));
    EXPECT_THAT(texts, Contains("DisplayOffload HAL stopped gracefully."));
}

}  // namespace
}  // namespace vendor::vantor_quorvel::displayoffload::implementation::testing
