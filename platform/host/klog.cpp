// The kernel-log calls of <cutils/klog.h>, written to standard error or to a
// KlogCapture. This host build never opens the kernel log.

#include <cutils/klog.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "platform/host/klog_capture.h"

namespace platform::host {
namespace {

std::atomic<int> g_level{KLOG_INFO_LEVEL};

// Guards the pointer and is held for the whole of a Sink call, so captured entries and standard
// error output come out one text at a time.
std::mutex g_sink_mutex;
KlogCapture* g_capture = nullptr;  // guarded by g_sink_mutex

void WriteStderr(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // A write may take only part of the text, so the loop goes on from the first unwritten
        // byte. An error ends it and the rest of the text is dropped.
        ssize_t n = write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

// Record runs with g_sink_mutex held, and the capture's destructor takes the same mutex, so a
// capture cannot go away in the middle of a Record. The order is g_sink_mutex first, then the
// capture's own mutex_.
void Sink(int level, std::string text) {
    std::lock_guard<std::mutex> lock(g_sink_mutex);
    if (g_capture) {
        g_capture->Record(level, std::move(text));
    } else {
        WriteStderr(text);
    }
}

int KlogLevel() { return g_level.load(std::memory_order_relaxed); }

KlogCapture::KlogCapture(Echo echo) : echo_(echo) {
    std::lock_guard<std::mutex> lock(g_sink_mutex);
    // The newest capture takes over from one already installed, which gets nothing from then on.
    g_capture = this;
}

KlogCapture::~KlogCapture() {
    std::lock_guard<std::mutex> lock(g_sink_mutex);
    // An older capture that dies after a newer one was installed leaves the newer one in place.
    if (g_capture == this) g_capture = nullptr;
}

void KlogCapture::Record(int level, std::string text) {
    if (echo_ == Echo::kStderr) WriteStderr(text);
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back({level, std::move(text)});
}

std::vector<KlogEntry> KlogCapture::Entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
}

std::vector<std::string> KlogCapture::Texts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> texts;
    for (const KlogEntry& e : entries_) texts.push_back(e.text);
    return texts;
}

std::string KlogCapture::Joined() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string all;
    for (const KlogEntry& e : entries_) all += e.text;
    return all;
}

void KlogCapture::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
}

}  // namespace platform::host

extern "C" {

void klog_set_level(int level) { platform::host::g_level.store(level, std::memory_order_relaxed); }

void klog_write(int level, const char* fmt, ...) {
    // Higher numbers are less urgent: at level 6 a message of level 6 passes and one of level 7 is
    // dropped before any formatting.
    if (level > platform::host::KlogLevel()) return;
    va_list args;
    va_start(args, fmt);
    va_list again;
    // The first vsnprintf uses up args, so the copy for a possible second pass must be made before
    // it.
    va_copy(again, args);
    // Most lines fit a buffer on the stack; a longer one is formatted again.
    char line[1024];
    int n = vsnprintf(line, sizeof(line), fmt, args);
    va_end(args);
    std::string text;
    // vsnprintf returns the full length without the zero, even when it cut the text. 1023 bytes
    // still fit the buffer; 1024 do not and take the second pass. A negative result leaves the
    // text empty, and that empty text is still passed on.
    if (n > 0 && static_cast<size_t>(n) < sizeof(line)) {
        text.assign(line, static_cast<size_t>(n));
    } else if (n > 0) {
        // One byte more than the text, for the zero that vsnprintf writes; the last resize takes
        // it off again.
        text.resize(static_cast<size_t>(n) + 1);
        vsnprintf(text.data(), text.size(), fmt, again);
        text.resize(static_cast<size_t>(n));
    }
    va_end(again);
    platform::host::Sink(level, std::move(text));
}

void klog_writev(int level, const struct iovec* iov, int iov_count) {
    if (level > platform::host::KlogLevel()) return;
    // The pieces are joined into one text, so a capture records a single entry for the whole call.
    std::string text;
    for (int i = 0; i < iov_count; ++i) {
        text.append(static_cast<const char*>(iov[i].iov_base), iov[i].iov_len);
    }
    platform::host::Sink(level, std::move(text));
}

}  // extern "C"
