/*
 * Checks that a power state is refused with EPERM and recorded while no sysroot is set, and is
 * written to the given descriptor once there is one. The sysroot and the list of refusals outlive
 * the test, so both are cleared at its start and its end.
 */
#include "platform/host/power_state.h"

#include <android-base/file.h>
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/host/sys_path.h"

namespace {

using platform::host::RecordedRefusedPowerStates;
using platform::host::WritePowerState;

TEST(PowerStateTest, RefusedAndRecordedWithoutASysrootWrittenUnderOne) {
    unsetenv("WV_SYSROOT");
    platform::host::SetSysRootForTesting("");
    platform::host::ClearRecordedRefusedPowerStates();
    errno = 0;
    // The descriptor is invalid, yet the expected error is EPERM and not EBADF: the refusal has to
    // come before any write is tried.
    EXPECT_EQ(WritePowerState(-1, "mem"), -1);
    EXPECT_EQ(errno, EPERM);
    EXPECT_EQ(RecordedRefusedPowerStates(), std::vector<std::string>{"mem"});

    TemporaryDir root;
    platform::host::SetSysRootForTesting(root.path);
    const std::string state = platform::host::SysPath("/sys/power/state");
    ASSERT_EQ(mkdir((std::string(root.path) + "/sys").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((std::string(root.path) + "/sys/power").c_str(), 0755), 0);
    int fd = open(state.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(WritePowerState(fd, "mem"), 3);
    close(fd);
    std::string content;
    ASSERT_TRUE(android::base::ReadFileToString(state, &content));
    EXPECT_EQ(content, "mem");
    // Still the one entry from the refused call; a write that goes through adds none.
    EXPECT_EQ(RecordedRefusedPowerStates().size(), 1u);
    platform::host::SetSysRootForTesting("");
    platform::host::ClearRecordedRefusedPowerStates();
}

}  // namespace
