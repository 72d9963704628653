/*
 * Gives each test a temporary directory as sysroot and default properties, then shuts graphics and
 * events down before the sysroot is cleared.
 */
#pragma once

// A sysroot for one test and clean process-wide state around it.

#include <android-base/file.h>
#include <android-base/properties.h>
#include <gtest/gtest.h>

#include <string>

#include "minui/minui.h"
#include "platform/host/properties.h"
#include "platform/host/sys_path.h"

namespace minui::testing {

class MinuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        unsetenv("WV_PROPERTY_FILE");
        platform::host::ResetPropertiesForTesting();
        platform::host::SetSysRootForTesting(root());
    }
    void TearDown() override {
        gr_exit();
        ev_exit();
        platform::host::SetSysRootForTesting("");
        platform::host::ResetPropertiesForTesting();
    }
    std::string root() const { return dir_.path; }

    // Deletes its directory when the fixture object is destroyed, which is after TearDown has run.
    TemporaryDir dir_;
};

}  // namespace minui::testing
