#define ATRACE_TAG ATRACE_TAG_HAL
#include "platform/trace/recorder.h"

#include <cutils/trace.h>
#include <gtest/gtest.h>
#include <utils/Trace.h>

#include <thread>

namespace platform::trace {
namespace {

TEST(TraceRecorderTest, DisabledTagsWriteNothing) {
    SetEnabledTags(0);
    Clear();
    ATRACE_BEGIN("ignored");
    ATRACE_END();
    ATRACE_INT("Display Mux", 1);
    EXPECT_FALSE(ATRACE_ENABLED());
    EXPECT_TRUE(Events().empty());

    // Only the enabled tag is recorded.
    ScopedRecording recording(ATRACE_TAG_GRAPHICS);
    ATRACE_INT("Display Mux", 1);
    atrace_int(ATRACE_TAG_GRAPHICS, "graphics", 2);
    std::vector<Event> events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (Event{EventKind::kCounter, "graphics", 2}));
}

TEST(TraceRecorderTest, SectionsCountersAndAsyncInCallOrder) {
    ScopedRecording recording(ATRACE_TAG_HAL);
    EXPECT_TRUE(ATRACE_ENABLED());
    {
        ATRACE_NAME("HIDL::IDisplayOffload::addStaticText::server");  // libutils ScopedTrace
        ATRACE_INT("Display Mux", 0);
        ATRACE_INT64("bytes", int64_t{1} << 40);
    }
    ATRACE_ASYNC_BEGIN("render", 7);
    ATRACE_ASYNC_END("render", 7);

    std::vector<Event> expected = {
        {EventKind::kBegin, "HIDL::IDisplayOffload::addStaticText::server", 0},
        {EventKind::kCounter, "Display Mux", 0},
        {EventKind::kCounter, "bytes", int64_t{1} << 40},
        {EventKind::kEnd, "", 0},
        {EventKind::kAsyncBegin, "render", 7},
        {EventKind::kAsyncEnd, "render", 7},
    };
    EXPECT_EQ(Events(), expected);
}

TEST(TraceRecorderTest, ScopeRestoresTagsAndThreadsAreTagged) {
    SetEnabledTags(0);
    {
        ScopedRecording recording(ATRACE_TAG_HAL);
        std::thread([] { ATRACE_BEGIN("worker"); }).join();
        ATRACE_END();
        std::vector<Event> events = Events();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_NE(events[0].tid, events[1].tid);
    }
    EXPECT_EQ(EnabledTags(), 0u);
}

}  // namespace
}  // namespace platform::trace
