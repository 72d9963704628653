// The debug report file and the extended log files.

#include <gtest/gtest.h>
#include <platform/host/sys_path.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "jxm_vs_debug_files.h"

namespace vendor::vantor::radioext::V1_0::implementation {
namespace {

class RadioExtDebugFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        char dir[] = "/tmp/radioext-files-XXXXXX";
        root_ = mkdtemp(dir);
        platform::host::SetSysRootForTesting(root_);
        for (const char* d : {"/data", "/data/vendor", "/data/vendor/modem_stat", "/data/vendor/radio",
                              "/data/vendor/radio/extended_logs"}) {
            mkdir((root_ + d).c_str(), 0755);
        }
    }
    void TearDown() override {
        platform::host::SetSysRootForTesting("");
        SetWallClockForTesting(nullptr);
        std::string command = "rm -rf '" + root_ + "'";
        ASSERT_EQ(system(command.c_str()), 0);
    }
    std::string Path(const std::string& p) const { return root_ + p; }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const std::string& path, const std::string& contents, mode_t mode) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
        chmod(path.c_str(), mode);
    }
    static mode_t Mode(const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }
    std::string root_;
};

TEST_F(RadioExtDebugFiles, DebugReportOverwritesOrAppendsAnExistingFile) {
    const std::string file = Path("/data/vendor/modem_stat/debug.txt");
    const struct {
        int selector;  // -1: absent
        std::string text;
        bool exists;
        std::string after;
    } cases[] = {{0, "xyz", true, "xyzAAAAAAA"},
                 {5, "xyz", true, "AAAAAAAAAAxyz"},
                 {-1, "xyz", true, "xyz"},
                 {-1, std::string("ab\0cd", 5), true, "ab"},
                 {0, "xyz", false, ""}};
    for (const auto& c : cases) {
        unlink(file.c_str());
        if (c.exists) Write(file, "AAAAAAAAAA", 0600);
        auto ind = std::make_unique<jxm_debug_report_ind_msg_v01>();
        ind->report_type = 2;
        ind->report_valid = 1;
        memcpy(ind->report, c.text.data(), c.text.size());
        ind->file_position_valid = c.selector >= 0;
        ind->file_position = c.selector >= 0 ? static_cast<uint32_t>(c.selector) : 0;
        jxm_vs_write_debug_report(*ind);
        if (!c.exists) {
            EXPECT_NE(access(file.c_str(), F_OK), 0) << "never created";
            continue;
        }
        EXPECT_EQ(Read(file), c.after) << c.selector << " " << c.text;
        EXPECT_EQ(Mode(file), 0664u);
    }
    // A report of 4096 bytes without a zero is written whole.
    Write(file, "", 0600);
    auto full = std::make_unique<jxm_debug_report_ind_msg_v01>();
    full->report_valid = 1;
    memset(full->report, 'r', sizeof full->report);
    jxm_vs_write_debug_report(*full);
    EXPECT_EQ(Read(file), std::string(4096, 'r'));
}

timespec FixedClock() { return timespec{86400 * 45 + 3600 * 5 + 60 * 6 + 7, 89000000}; }

std::unique_ptr<jxm_logging_extended_msg_ind_msg_v01> ExtendedLog(const std::string& name,
                                                                  const std::string& data,
                                                                  uint32_t length) {
    auto ind = std::make_unique<jxm_logging_extended_msg_ind_msg_v01>();
    memcpy(ind->log_name, name.data(), std::min(name.size(), sizeof ind->log_name));
    memcpy(ind->data, data.data(), std::min(data.size(), sizeof ind->data));
    ind->data_len = length;
    return ind;
}

TEST_F(RadioExtDebugFiles, ExtendedLogAppendsStampsAndRotates) {
    setenv("TZ", "UTC", 1);
    tzset();
    SetWallClockForTesting(FixedClock);
    const std::string file = Path("/data/vendor/radio/extended_logs/extended_log_modem.txt");
    const std::string stamp = "02-15 05:06:07.089\n";

    jxm_vs_write_extended_log(*ExtendedLog("modem", "hello", 5));
    EXPECT_EQ(Read(file), "hello" + stamp);
    EXPECT_EQ(Mode(file), 0664u);

    Write(file, std::string(1048576, 'x'), 0600);
    jxm_vs_write_extended_log(*ExtendedLog("modem", "a", 1));
    EXPECT_EQ(Read(file).size(), 1048576 + 1 + stamp.size()) << "1 MiB is not rotated";

    Write(file, std::string(1048577, 'y'), 0600);
    Write(file + ".old", "older", 0600);
    jxm_vs_write_extended_log(*ExtendedLog("modem", "b", 1));
    EXPECT_EQ(Read(file), "b" + stamp);
    EXPECT_EQ(Read(file + ".old"), std::string(1048577, 'y'));

    jxm_vs_write_extended_log(*ExtendedLog("big", std::string(4096, 'd'), 5000));
    EXPECT_EQ(Read(Path("/data/vendor/radio/extended_logs/extended_log_big.txt")),
              std::string(4096, 'd') + stamp);

    jxm_vs_write_extended_log(*ExtendedLog(std::string(16, 'n'), "z", 1));
    EXPECT_EQ(Read(Path("/data/vendor/radio/extended_logs/extended_log_" + std::string(16, 'n') +
                        ".txt")),
              "z" + stamp);
}

TEST_F(RadioExtDebugFiles, ExtendedLogNamesHoldingASlashTouchNothing) {
    std::string listing = "find '" + root_ + "' | sort";
    auto list = [&] {
        std::string out;
        FILE* p = popen(listing.c_str(), "r");
        char buf[512];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
        return out;
    };
    const std::string before = list();
    for (const char* name : {"../x", "a/b", "/etc/passwd"}) {
        jxm_vs_write_extended_log(*ExtendedLog(name, "evil", 4));
    }
    EXPECT_EQ(list(), before);
    EXPECT_NE(access(Path("/data/vendor/radio/x.txt").c_str(), F_OK), 0);
}

}  // namespace
}  // namespace vendor::vantor::radioext::V1_0::implementation
