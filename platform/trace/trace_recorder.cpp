#include "platform/trace/recorder.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace platform::trace {
namespace {

std::atomic<uint64_t> g_enabled_tags{0};

struct Record {
    std::mutex mutex;
    std::vector<Event> events;
};

Record& TheRecord() {
    static Record* record = new Record;  // never destroyed: atrace may run at exit
    return *record;
}

void Append(EventKind kind, const char* name, int64_t value) {
    Event event{kind, name ? name : "", value, static_cast<int>(syscall(SYS_gettid))};
    Record& record = TheRecord();
    std::lock_guard<std::mutex> lock(record.mutex);
    record.events.push_back(std::move(event));
}

}  // namespace

void SetEnabledTags(uint64_t tags) { g_enabled_tags.store(tags, std::memory_order_release); }
uint64_t EnabledTags() { return g_enabled_tags.load(std::memory_order_acquire); }

std::vector<Event> Events() {
    Record& record = TheRecord();
    std::lock_guard<std::mutex> lock(record.mutex);
    return record.events;
}

void Clear() {
    Record& record = TheRecord();
    std::lock_guard<std::mutex> lock(record.mutex);
    record.events.clear();
}

ScopedRecording::ScopedRecording(uint64_t tags) : previous_(EnabledTags()) {
    Clear();
    SetEnabledTags(tags);
}

ScopedRecording::~ScopedRecording() { SetEnabledTags(previous_); }

}  // namespace platform::trace

// The entry points that the inline functions of <cutils/trace.h> call. They
// have C linkage and interpose the host libcutils definitions.
using platform::trace::Append;
using platform::trace::EventKind;

extern "C" {

void atrace_init() {}

uint64_t atrace_get_enabled_tags() { return platform::trace::EnabledTags(); }

void atrace_begin_body(const char* name) { Append(EventKind::kBegin, name, 0); }

void atrace_end_body() { Append(EventKind::kEnd, nullptr, 0); }

void atrace_async_begin_body(const char* name, int32_t cookie) {
    Append(EventKind::kAsyncBegin, name, cookie);
}

void atrace_async_end_body(const char* name, int32_t cookie) {
    Append(EventKind::kAsyncEnd, name, cookie);
}

void atrace_int_body(const char* name, int32_t value) { Append(EventKind::kCounter, name, value); }

void atrace_int64_body(const char* name, int64_t value) {
    Append(EventKind::kCounter, name, value);
}

}  // extern "C"
