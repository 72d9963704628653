// The previous boot's kernel log at the charger's start, from this host's
// own dmesg output put into pstore.

#include <android-base/file.h>
#include <cutils/klog.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "charger/last_kmsg.h"
#include "platform/host/klog_capture.h"
#include "platform/host/sys_path.h"
#include "run_tool.h"

namespace android {
namespace {

using platform::host::KlogCapture;
using platform::host::KlogEntry;

constexpr char kBanner[] = "<4>charger: *************** LAST KMSG ***************\n";
constexpr char kEnd[] = "<4>charger: ************* END LAST KMSG *************\n";
constexpr char kColdReset[] = "<4>charger: last_kmsg not found. Cold reset?\n";

class LastKmsgTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::host::SetSysRootForTesting(dir_.path);
        klog_set_level(6);
        for (const char* d : {"/sys/fs/pstore", "/proc"}) {
            std::filesystem::create_directories(platform::host::SysPath(d));
        }
    }
    void TearDown() override {
        platform::host::SetSysRootForTesting("");
        unsetenv(EnvName(0).c_str());
    }
    std::string Path(int n) const {
        return platform::host::SysPath(LastKmsgPaths()[static_cast<size_t>(n)]);
    }
    std::string EnvName(int n) const {
        std::string name = "ANDROID_FILE_";
        for (char c : Path(n)) name.push_back(isalnum(static_cast<unsigned char>(c)) ? c : '_');
        return name;
    }
    void Put(int n, const std::string& content) {
        ASSERT_TRUE(base::WriteStringToFile(content, Path(n)));
    }
    // This host's kernel log, repeated until it holds more than `size` bytes.
    static std::string HostLog(size_t size) {
        bool ok = false;
        std::string dmesg = minui::testing::RunTool("dmesg 2>/dev/null", &ok);
        if (!ok || dmesg.empty()) dmesg = "dmesg gave nothing\n";
        std::string log;
        for (int i = 0; log.size() <= size; ++i) log += "pass " + std::to_string(i) + "\n" + dmesg;
        return log;
    }
    // The pieces between the banners; fails when the banners are not there.
    static std::vector<KlogEntry> Pieces(const KlogCapture& capture) {
        std::vector<KlogEntry> entries = capture.Entries();
        EXPECT_GE(entries.size(), 2u);
        if (entries.size() < 2) return {};
        EXPECT_EQ(entries.front().text, kBanner);
        EXPECT_EQ(entries.back().text, kEnd);
        return {entries.begin() + 1, entries.end() - 1};
    }

    TemporaryDir dir_;
};

TEST_F(LastKmsgTest, TheLast32KOfTheHostsLogInPiecesCutAtLineEnds) {
    const std::string log = HostLog(40000);
    Put(0, log);
    KlogCapture capture;
    DumpLastKmsg();

    std::string joined;
    std::vector<KlogEntry> pieces = Pieces(capture);
    ASSERT_FALSE(pieces.empty());
    for (size_t i = 0; i < pieces.size(); ++i) {
        const KlogEntry& piece = pieces[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(piece.level, 6);
        ASSERT_EQ(piece.text.compare(0, 3, "<4>"), 0);
        std::string body = piece.text.substr(3);
        EXPECT_LE(body.size(), 256u);
        EXPECT_FALSE(body.empty());
        // A piece that holds a line end ends with one: it was cut after it.
        // A piece with no line end is full, or the log's last one.
        if (body.find('\n') != std::string::npos) {
            EXPECT_EQ(body.back(), '\n');
        } else if (i + 1 < pieces.size()) {
            EXPECT_EQ(body.size(), 256u);
        }
        joined += body;
    }
    EXPECT_EQ(joined, log.substr(log.size() - 32768));
}

TEST_F(LastKmsgTest, AnOverlongLineIsCutEvery256Bytes) {
    const std::string log = std::string(600, 'x') + "\nshort\n" + std::string(10, 'y');
    Put(0, log);
    KlogCapture capture;
    DumpLastKmsg();
    std::vector<std::string> bodies;
    for (const KlogEntry& piece : Pieces(capture)) bodies.push_back(piece.text);
    EXPECT_EQ(bodies, (std::vector<std::string>{
                               "<4>" + std::string(256, 'x'),
                               "<4>" + std::string(256, 'x'),
                               "<4>" + std::string(88, 'x') + "\nshort\n",
                               "<4>" + std::string(10, 'y'),
                       }));
}

TEST_F(LastKmsgTest, TheFirstNonEmptyFileInOrder) {
    struct Case {
        const char* what;
        std::vector<const char*> files;  // content of the three files; null: missing
        std::vector<std::string> texts;  // between the banners
    };
    const Case cases[] = {
            {"none", {nullptr, nullptr, nullptr}, {kColdReset}},
            {"all empty", {"", "", ""}, {kColdReset}},
            {"first", {"zero\n", "one\n", "two\n"}, {"<4>zero\n"}},
            {"empty first skipped", {"", "one\n", "two\n"}, {"<4>one\n"}},
            {"last only", {nullptr, "", "two\n"}, {"<4>two\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int n = 0; n < 3; ++n) {
            unlink(Path(n).c_str());
            if (c.files[static_cast<size_t>(n)]) Put(n, c.files[static_cast<size_t>(n)]);
        }
        KlogCapture capture;
        DumpLastKmsg();
        std::vector<std::string> texts;
        for (const KlogEntry& piece : Pieces(capture)) texts.push_back(piece.text);
        EXPECT_EQ(texts, c.texts);
    }
}

TEST_F(LastKmsgTest, InitsDescriptorIsReadFromItsStartAndLeftOpen) {
    Put(0, "from init's descriptor\n");
    int fd = open(Path(0).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    char skip[5];
    ASSERT_EQ(read(fd, skip, sizeof(skip)), 5);
    setenv(EnvName(0).c_str(), std::to_string(fd).c_str(), 1);

    KlogCapture capture;
    DumpLastKmsg();
    std::vector<KlogEntry> pieces = Pieces(capture);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].text, "<4>from init's descriptor\n");
    EXPECT_GE(fcntl(fd, F_GETFD), 0) << "the descriptor belongs to init";
    close(fd);
}

}  // namespace
}  // namespace android
