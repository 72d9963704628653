// A client in another process pushes the sample face through the service
// program's sequence; the layout the simulated MCU received, decoded by
// pictra-dump, is that face.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <hidl/HidlTransportSupport.h>
#include <hidl/testing/process_helpers.h>
#include <servicemanager/testing/ServiceManagerFixture.h>
#include <sys/wait.h>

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
using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& p) {
    std::vector<std::string> out;
    for (const auto& l : lines) {
        if (l.rfind(p, 0) == 0) out.push_back(l);
    }
    return out;
}

TEST(DisplayOffloadFace, AClientsFaceReachesTheMcuAsALayout) {
    transport::testing::ServiceManagerFixture manager;
    ASSERT_TRUE(manager.ok());
    hidl_test::ChildProcess allocator(ALLOCATOR_PATH, {});
    ASSERT_GT(allocator.pid(), 0);
    TempDir dir;
    dir.Write("mux", "");
    sim::mcu::SimMcu mcu;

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
    hidl_test::ChildProcess client(CLIENT_PATH, {dir.Path("client.txt"), TEST_TTF});
    ASSERT_GT(client.pid(), 0);
    const int clientStatus = client.wait();
    EXPECT_TRUE(WIFEXITED(clientStatus) && WEXITSTATUS(clientStatus) == 0) << clientStatus;
    ::android::hardware::shutdownRpcThreadpool();
    ASSERT_EQ(exitCode.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(exitCode.get(), 0);
    allocator.stop(SIGTERM);

    EXPECT_THAT(Lines(dir.Read("client.txt")),
                ElementsAre("push 40 calls, 0 failed, setRootResourceId 0",
                            "push 40 calls, 0 failed, setRootResourceId 0"));
    EXPECT_THAT(log.Texts(), Contains("SendLayout no differences detected"));

    Bytes received;
    mcu.WithCore([&](McuCore& c) { received = c.ReceivedLayout(); });
    dir.Write("layout.bin", std::string(received.begin(), received.end()));
    ASSERT_EQ(system((std::string(PICTRA_DUMP) + " " + dir.Path("layout.bin") + " > " +
                      dir.Path("layout.txt"))
                         .c_str()),
              0);
    const auto lines = Lines(dir.Read("layout.txt"));
    EXPECT_THAT(Starting(lines, "typeface"), ElementsAre(HasSubstr("resource=400 ttf=")));
    EXPECT_THAT(Starting(lines, "bitmap"), ElementsAre(HasSubstr("16x16 type=4 pixels=1024")));
    // The x-center row's own expressions come first, then one per bound
    // value in the order of the binding ids (hour, minute, steps, sweep).
    EXPECT_THAT(
        Starting(lines, "expression"),
        ElementsAre("expression {101} type=9 \"measureWidth(\\\"op2\\\")\"",
                    "expression {102} type=9 "
                    "\"120.000000-(measureWidth(\\\"op2\\\")+measureWidth(\\\"op4\\\"))/2\"",
                    "expression {97} type=3 \"{0}\"", "expression {99} type=3 \"{1}\"",
                    "expression {103} type=3 \"{5}\"",
                    "expression {96} type=8 \"({2})*(6.000000e+00)\""));
    EXPECT_THAT(Starting(lines, "formatted"),
                ElementsAre("formatted {98} from {97} pad=2 precision=0 width=0 option=0",
                            "formatted {100} from {99} pad=2 precision=0 width=0 option=0",
                            "formatted {104} from {103} pad=0 precision=0 width=0 option=1"));
    EXPECT_THAT(Starting(lines, "binding"),
                ElementsAre("binding \"op0\".sweep = {96}", "binding \"op2\".text = {98}",
                            "binding \"op4\".text = {100}", "binding \"op5\".transX = {101}",
                            "binding \"op1\".transX = {102}", "binding \"op6\".text = {104}"));
    EXPECT_THAT(Starting(lines, "op arc"), ElementsAre(HasSubstr("name=\"op0\" (0,0,200,200) "
                                                                 "start=-90 sweep=0")));
    EXPECT_THAT(Starting(lines, "op dyn-text"), ::testing::SizeIs(3));
    EXPECT_THAT(Starting(lines, "op bitmap"), ElementsAre(HasSubstr("bitmap#0 at (0,0)")));
}

}  // namespace
}  // namespace vendor::vantor_quorvel::displayoffload::implementation::testing
