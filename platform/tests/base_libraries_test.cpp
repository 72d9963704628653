#define ATRACE_TAG ATRACE_TAG_HAL
#define LOG_TAG "BaseLibraries"

#include <android-base/file.h>
#include <android-base/logging.h>
#include <android-base/result.h>
#include <android-base/unique_fd.h>
#include <cutils/native_handle.h>
#include <cutils/trace.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <log/log.h>
#include <utils/RefBase.h>
#include <utils/String8.h>
#include <utils/StrongPointer.h>

#include "platform/log/capture.h"
#include "platform/trace/recorder.h"

namespace {

struct Counted : public android::RefBase {
    explicit Counted(bool* destroyed) : destroyed_(destroyed) {}
    ~Counted() override { *destroyed_ = true; }
    bool* destroyed_;
};

TEST(BaseLibrariesTest, StrongAndWeakPointers) {
    bool destroyed = false;
    android::wp<Counted> weak;
    {
        android::sp<Counted> strong = new Counted(&destroyed);
        weak = strong;
        EXPECT_EQ(strong->getStrongCount(), 1);
        EXPECT_NE(weak.promote(), nullptr);
    }
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(weak.promote(), nullptr);
}

TEST(BaseLibrariesTest, UniqueFdFilesResultAndStrings) {
    TemporaryFile tmp;
    ASSERT_TRUE(android::base::WriteStringToFile("LP@30", tmp.path));
    android::base::unique_fd fd(open(tmp.path, O_RDONLY | O_CLOEXEC));
    ASSERT_GE(fd.get(), 0);
    std::string content;
    ASSERT_TRUE(android::base::ReadFdToString(fd, &content));
    EXPECT_EQ(content, "LP@30");
    int raw = fd.release();
    EXPECT_EQ(close(raw), 0);

    android::base::Result<int> bad = android::base::Error() << "no such thing";
    EXPECT_FALSE(bad.ok());
    EXPECT_EQ(android::String8("abc").size(), 3u);

    native_handle_t* handle = native_handle_create(1, 2);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->numFds, 1);
    EXPECT_EQ(handle->numInts, 2);
    native_handle_delete(handle);
}

TEST(BaseLibrariesTest, LoggingAndTraceReachTheirRecorders) {
    platform::log::LogCapture capture(platform::log::LogCapture::Echo::kSilent);
    platform::trace::ScopedRecording recording(ATRACE_TAG_HAL);
    ALOGI("started %d", 1);
    LOG(ERROR) << "stopped";
    ATRACE_INT("Display Mux", 1);
    EXPECT_TRUE(capture.Contains(ANDROID_LOG_INFO, "BaseLibraries", "started 1"));
    EXPECT_TRUE(capture.ContainsText("stopped"));
    ASSERT_EQ(platform::trace::Events().size(), 1u);
    EXPECT_EQ(platform::trace::Events()[0].name, "Display Mux");
}

}  // namespace
