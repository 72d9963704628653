/*
 * Checks that reboot() never restarts the machine: without WV_REBOOT_LOG the command is recorded
 * and the call returns 0, and with it the command is appended to the named file and the process
 * exits with status 0.
 */
#include <android-base/file.h>
#include <gtest/gtest.h>
#include <sys/reboot.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/host/reboot_recorder.h"

namespace {

TEST(RebootTest, CommandsAreRecordedInsteadOfReachingTheKernel) {
    platform::host::ClearRecordedRebootCommands();
    unsetenv("WV_REBOOT_LOG");
    EXPECT_EQ(reboot(RB_AUTOBOOT), 0);
    EXPECT_EQ(reboot(RB_POWER_OFF), 0);
    EXPECT_EQ(platform::host::RecordedRebootCommands(),
              (std::vector<int>{0x01234567, static_cast<int>(0x4321FEDC)}));
}

TEST(RebootTest, WithALogTheCommandIsAppendedAndTheProcessEnds) {
    TemporaryDir dir;
    std::string log = std::string(dir.path) + "/reboot.log";
    ASSERT_TRUE(android::base::WriteStringToFile("0x00000000\n", log));
    // The call ends its process, so it runs in a child; setting the variable there leaves the
    // parent's environment alone.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("WV_REBOOT_LOG", log.c_str(), 1);
        reboot(RB_POWER_OFF);
        // A status of 7 would show that reboot() had returned.
        _exit(7);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string contents;
    ASSERT_TRUE(android::base::ReadFileToString(log, &contents));
    EXPECT_EQ(contents, "0x00000000\n0x4321fedc\n");
}

}  // namespace
