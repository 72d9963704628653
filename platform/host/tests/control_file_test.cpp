/*
 * Tests android_get_control_file with a descriptor announced in an environment variable, as init
 * does for its services. The fixture opens a file and two tests start this binary again with the
 * variable set, where the disabled test reports what it was given. The last test sets the variable
 * in its own process and tries malformed values.
 */
#include <android-base/file.h>
#include <cutils/android_get_control_file.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "child_process.h"

namespace {

using platform::host::testing::InChild;
using platform::host::testing::Reported;
using platform::host::testing::RunChildTest;

// The variable init would set for `path`.
std::string VariableFor(const std::string& path) {
    std::string key = "ANDROID_FILE_";
    // "/tmp/last-a" gives "ANDROID_FILE__tmp_last_a": each character other than a letter or digit
    // becomes an underscore.
    for (char c : path) key.push_back(isalnum(static_cast<unsigned char>(c)) ? c : '_');
    return key;
}

TEST(ControlFileChild, DISABLED_ReportsTheDescriptor) {
    if (!InChild()) GTEST_SKIP() << "runs only as a child of the control file tests";
    const char* path = getenv("WV_TEST_CONTROL_PATH");
    int fd = android_get_control_file(path);
    std::string text = "none";
    if (fd >= 0) {
        android::base::ReadFdToString(fd, &text);
    }
    // The markers let Reported pick this text out of the test runner's own output.
    printf("<<%d %s>>\n", fd >= 0 ? 1 : 0, text.c_str());
}

class ControlFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(android::base::WriteStringToFile("kmsg of the last boot", file_));
        ASSERT_TRUE(android::base::WriteStringToFile("another", other_));
        // Not close-on-exec: the child inherits it, as from init.
        fd_ = open(file_.c_str(), O_RDONLY);
        ASSERT_GE(fd_, 0);
    }
    void TearDown() override {
        close(fd_);
        // BadValuesGiveNone sets this variable in the test process itself, so it is removed before
        // another test runs.
        unsetenv(VariableFor(file_).c_str());
    }

    TemporaryDir dir_;
    std::string file_ = std::string(dir_.path) + "/last_kmsg";
    std::string other_ = std::string(dir_.path) + "/other-file";
    int fd_ = -1;
};

TEST_F(ControlFileTest, AChildGetsTheFileItWasNamedFor) {
    std::string env =
        VariableFor(file_) + "=" + std::to_string(fd_) + " WV_TEST_CONTROL_PATH=" + file_;
    EXPECT_EQ(Reported(RunChildTest("ControlFileChild.DISABLED_ReportsTheDescriptor", env)),
              "1 kmsg of the last boot");
}

TEST_F(ControlFileTest, AVariableNamingAnotherFileGivesNone) {
    // The descriptor shows last_kmsg, but the variable is the one for other-file.
    std::string env =
        VariableFor(other_) + "=" + std::to_string(fd_) + " WV_TEST_CONTROL_PATH=" + other_;
    // The descriptor is open and its number well formed, so the refusal rests on its file
    // differing from the path asked for.
    EXPECT_EQ(Reported(RunChildTest("ControlFileChild.DISABLED_ReportsTheDescriptor", env)),
              "0 none");
}

TEST_F(ControlFileTest, BadValuesGiveNone) {
    std::string key = VariableFor(file_);
    EXPECT_EQ(android_get_control_file(file_.c_str()), -1);  // unset
    // Empty, not a number, trailing text, negative, and too large for an int.
    for (const char* value : {"", "abc", "12x", "-1", "99999999999"}) {
        setenv(key.c_str(), value, 1);
        EXPECT_EQ(android_get_control_file(file_.c_str()), -1) << "'" << value << "'";
    }
    // Yields a well-formed number that no longer belongs to an open descriptor.
    int closed = dup(fd_);
    close(closed);
    setenv(key.c_str(), std::to_string(closed).c_str(), 1);
    EXPECT_EQ(android_get_control_file(file_.c_str()), -1);
    // The same key with a good value succeeds, which shows that the failures above came from the
    // values and not from a wrong variable name.
    setenv(key.c_str(), std::to_string(fd_).c_str(), 1);
    EXPECT_EQ(android_get_control_file(file_.c_str()), fd_);
}

}  // namespace
