/*
 * Checks how SysPath puts a root before an absolute path: a root set by a test call wins over
 * WV_SYSROOT, and with neither the path stays as it is.
 */
#include "platform/host/sys_path.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using platform::host::SetSysRootForTesting;
using platform::host::SysPath;

class SysPathTest : public ::testing::Test {
  protected:
    void TearDown() override {
        unsetenv("WV_SYSROOT");
        SetSysRootForTesting("");
    }
};

TEST_F(SysPathTest, RootFromTheEnvironmentOrATestCall) {
    unsetenv("WV_SYSROOT");
    EXPECT_EQ(SysPath("/sys/class/power_supply"), "/sys/class/power_supply");
    setenv("WV_SYSROOT", "/tmp/root", 1);
    EXPECT_EQ(SysPath("/sys/class/power_supply"), "/tmp/root/sys/class/power_supply");
    // Trailing slashes of the root are dropped, so the join has a single one.
    setenv("WV_SYSROOT", "/tmp/root//", 1);
    EXPECT_EQ(SysPath("/dev/input"), "/tmp/root/dev/input");
    SetSysRootForTesting("/fixture/");
    EXPECT_EQ(SysPath("/res/images"), "/fixture/res/images");
    EXPECT_EQ(platform::host::SysRoot(), "/fixture");
    // An empty test root hands control back to the environment, which still holds "/tmp/root//".
    SetSysRootForTesting("");
    EXPECT_EQ(SysPath("/proc/last_kmsg"), "/tmp/root/proc/last_kmsg");
    setenv("WV_SYSROOT", "", 1);
    EXPECT_EQ(SysPath("/sys/power/state"), "/sys/power/state");
}

}  // namespace
