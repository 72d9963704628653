/*
 * Checks which kernel log lines pass the level filter and how their bytes come out, by keeping a
 * KlogCapture alive while the klog calls run and then comparing what it holds. The log level
 * outlives a test, so the fixture puts it back to info after each one.
 */
#include <cutils/klog.h>
#include <gtest/gtest.h>

#include "platform/host/klog_capture.h"

namespace {

using platform::host::KlogCapture;

class KlogTest : public ::testing::Test {
  protected:
    void TearDown() override { klog_set_level(KLOG_INFO_LEVEL); }
};

TEST_F(KlogTest, StartsAtLevelSixSoDebugLinesAreNotWritten) {
    EXPECT_EQ(platform::host::KlogLevel(), 6);
    KlogCapture capture;
    KLOG_WARNING("healthd", "battery none\n");
    KLOG_INFO("healthd", "info %d\n", 6);
    KLOG_DEBUG("healthd", "debug\n");
    // klog_write takes the level apart from the text, so the "<3>" has to be written by hand here,
    // while the macros above add theirs.
    klog_write(KLOG_ERROR_LEVEL, "<3>HealthLoop: %s\n", "failed");
    ASSERT_EQ(capture.Entries().size(), 3u);
    EXPECT_EQ(capture.Joined(),
              "<4>healthd: battery none\n<6>healthd: info 6\n<3>HealthLoop: failed\n");
    EXPECT_EQ(capture.Entries()[0].level, KLOG_WARNING_LEVEL);
}

TEST_F(KlogTest, SetLevelFilters) {
    KlogCapture capture;
    klog_set_level(KLOG_ERROR_LEVEL);
    KLOG_WARNING("charger", "dropped\n");
    KLOG_ERROR("charger", "kept\n");
    klog_set_level(KLOG_DEBUG_LEVEL);
    KLOG_DEBUG("charger", "now kept\n");
    EXPECT_EQ(capture.Texts(),
              (std::vector<std::string>{"<3>charger: kept\n", "<7>charger: now kept\n"}));
}

TEST_F(KlogTest, WritevJoinsThePiecesIntoOneWrite) {
    KlogCapture capture;
    char a[] = "<4>";
    char b[] = "charger: ";
    char c[] = "piece\n";
    // The lengths leave out each array's terminating NUL: 3 + 9 + 6 makes one line of 18 bytes.
    iovec iov[] = {{a, 3}, {b, 9}, {c, 6}};
    klog_writev(KLOG_WARNING_LEVEL, iov, 3);
    // Debug is 7 and the level in force is 6, so this second write must leave no entry.
    klog_writev(KLOG_DEBUG_LEVEL, iov, 3);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"<4>charger: piece\n"});
}

TEST_F(KlogTest, LongLinesAreKeptWhole) {
    // Lines of 1023, 1024 and 1025 bytes sit at the edge of the line buffer.
    for (size_t size : {1020u, 1021u, 1022u, 5000u}) {
        SCOPED_TRACE(size);
        KlogCapture capture;
        // The prefix adds three bytes: a body of 1020 gives a line of 1023, and 5000 gives 5003.
        std::string body(size, 'k');
        klog_write(KLOG_WARNING_LEVEL, "<4>%s", body.c_str());
        EXPECT_EQ(capture.Joined(), "<4>" + body);
    }
}

}  // namespace
