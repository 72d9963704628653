#pragma once

// Test-facing side of the trace recorder. Production code uses the atrace
// calls of <cutils/trace.h> (ATRACE_BEGIN, ATRACE_INT, ...); while no tag is
// enabled they record nothing, as on a device with tracing off.

#include <cstdint>
#include <string>
#include <vector>

namespace platform::trace {

enum class EventKind { kBegin, kEnd, kAsyncBegin, kAsyncEnd, kCounter };

struct Event {
    EventKind kind;
    std::string name;   // empty for kEnd
    int64_t value = 0;  // counter value or async cookie
    int tid = 0;        // kernel thread id of the caller

    bool operator==(const Event& o) const {
        return kind == o.kind && name == o.name && value == o.value;
    }
};

// Tags (ATRACE_TAG_* bits) for which calls are recorded. Zero disables all.
void SetEnabledTags(uint64_t tags);
uint64_t EnabledTags();

// Recorded events in call order, across all threads.
std::vector<Event> Events();
void Clear();

// Enables `tags` and clears the record for the lifetime of the object.
class ScopedRecording {
  public:
    explicit ScopedRecording(uint64_t tags);
    ~ScopedRecording();
    ScopedRecording(const ScopedRecording&) = delete;
    ScopedRecording& operator=(const ScopedRecording&) = delete;

  private:
    uint64_t previous_;
};

}  // namespace platform::trace
