// The program's failure exits: the object is destroyed (the mux goes back to
// 1) and the exit code is 1.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/log/capture.h"
#include "service/DisplayOffloadService.h"
#include "tests/SimChannels.h"
#include "tests/TempDir.h"

namespace vendor::vantor_quorvel::displayoffload::implementation::testing {
namespace {

using platform::log::LogCapture;
using ::testing::Contains;

ServiceOptions Options(sim::mcu::SimMcu& mcu, const TempDir& dir) {
    ServiceOptions options;
    options.startDelay = std::chrono::milliseconds(0);
    options.create = [&] {
        DisplayOffloadPaths paths;
        paths.muxCandidates = dir.Path("mux");
        DisplayOffloadSeams seams;
        seams.channels = SimEnvironment(mcu);
        return ::android::sp<DisplayOffload>(new DisplayOffload(paths, seams));
    };
    return options;
}

TEST(DisplayOffloadServiceExit, FailedInitializeExitsOne) {
    TempDir dir;
    dir.Write("mux", "");
    sim::mcu::SimMcu mcu;
    mcu.SetMissing(Device::kDorvo, true);
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_EQ(RunDisplayOffloadService(Options(mcu, dir)), 1);
    EXPECT_THAT(log.Texts(), Contains("Could not initialize DisplayOffload HAL. Exiting..."));
    EXPECT_THAT(log.Texts(), Contains("Failed to open SPI DORVO file: 2"));
    EXPECT_EQ(dir.Read("mux"), "1\n1\n");  // start-up, then the destructor
}

TEST(DisplayOffloadServiceExit, FailedRegistrationExitsOne) {
    // No service manager behind this socket directory.
    TempDir dir;
    setenv("WV_SERVICE_DIR", dir.Path("no-manager").c_str(), 1);
    dir.Write("mux", "");
    sim::mcu::SimMcu mcu;
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_EQ(RunDisplayOffloadService(Options(mcu, dir)), 1);
    EXPECT_THAT(log.Texts(), Contains("Could not register service for DisplayOffload HAL."));
    EXPECT_EQ(dir.Read("mux"), "1\n1\n");
}

}  // namespace
}  // namespace vendor::vantor_quorvel::displayoffload::implementation::testing
