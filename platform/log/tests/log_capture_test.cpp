#include "platform/log/capture.h"

#include <android-base/logging.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <log/log.h>

#include <thread>

namespace platform::log {
namespace {

using ::testing::ElementsAre;

TEST(LogCaptureTest, RecordsLiblogAndLibbaseWithPriorityAndTag) {
    LogCapture capture(LogCapture::Echo::kSilent);
    __android_log_print(ANDROID_LOG_ERROR, "DisplayOffload", "Failed to %s: %d", "open", -2);
    __android_log_write(ANDROID_LOG_INFO, "healthd", "battery l=50");
    LOG(WARNING) << "libbase says " << 7;

    std::vector<Entry> entries = capture.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].priority, ANDROID_LOG_ERROR);
    EXPECT_EQ(entries[0].tag, "DisplayOffload");
    EXPECT_EQ(entries[0].text, "Failed to open: -2");
    EXPECT_TRUE(capture.Contains(ANDROID_LOG_INFO, "healthd", "battery l=50"));
    EXPECT_EQ(entries[2].priority, ANDROID_LOG_WARN);
    EXPECT_EQ(entries[2].text, "libbase says 7");
    EXPECT_THAT(capture.Texts("healthd"), ElementsAre("battery l=50"));
}

TEST(LogCaptureTest, AlogMacrosKeepTheFileTag) {
    LogCapture capture(LogCapture::Echo::kSilent);
#undef LOG_TAG
#define LOG_TAG "MORL-Q"
    ALOGD("debug %u", 3u);
    ALOGE("error");
    EXPECT_TRUE(capture.Contains(ANDROID_LOG_DEBUG, "MORL-Q", "debug 3"));
    EXPECT_TRUE(capture.Contains(ANDROID_LOG_ERROR, "MORL-Q", "error"));
}

TEST(LogCaptureTest, RecordsTheBufferOfEachLine) {
    LogCapture capture(LogCapture::Echo::kSilent);
    __android_log_buf_print(LOG_ID_RADIO, ANDROID_LOG_INFO, "MORL-Q", "radio %d", 1);
    __android_log_print(ANDROID_LOG_INFO, "MORL-Q", "main");
    LOG(INFO) << "libbase";
    std::vector<Entry> entries = capture.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].buffer_id, LOG_ID_RADIO);
    EXPECT_EQ(entries[1].buffer_id, LOG_ID_MAIN);
    EXPECT_EQ(entries[2].buffer_id, LOG_ID_MAIN);
    EXPECT_TRUE(capture.Contains(LOG_ID_RADIO, ANDROID_LOG_INFO, "MORL-Q", "radio 1"));
    EXPECT_FALSE(capture.Contains(LOG_ID_MAIN, ANDROID_LOG_INFO, "MORL-Q", "radio 1"));
}

TEST(LogCaptureTest, ClearAndConcurrentWriters) {
    LogCapture capture(LogCapture::Echo::kSilent);
    __android_log_write(ANDROID_LOG_INFO, "t", "before");
    capture.Clear();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 100; ++i) __android_log_write(ANDROID_LOG_INFO, "t", "x");
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(capture.Entries().size(), 400u);
    EXPECT_FALSE(capture.ContainsText("before"));
}

TEST(LogCaptureTest, NothingIsRecordedOnceTheCaptureEnds) {
    std::vector<Entry> kept;
    {
        LogCapture capture(LogCapture::Echo::kSilent);
        __android_log_write(ANDROID_LOG_INFO, "t", "inside");
        kept = capture.Entries();
    }
    __android_log_write(ANDROID_LOG_INFO, "t", "after (stderr)");
    LogCapture again(LogCapture::Echo::kSilent);
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_TRUE(again.Entries().empty());
}

}  // namespace
}  // namespace platform::log
