#include "platform/log/capture.h"

#include <android-base/logging.h>

#include <atomic>
#include <cstdlib>

namespace platform::log {
namespace {

std::atomic<LogCapture*> g_active{nullptr};

void CaptureLogger(const __android_logger_data* data, const char* message) {
    LogCapture* capture = g_active.load(std::memory_order_acquire);
    if (capture != nullptr) {
        // -1 is liblog's "default" buffer, the main one.
        capture->Record(data->priority, data->tag, message,
                        data->buffer_id < 0 ? LOG_ID_MAIN : data->buffer_id);
    } else {
        __android_log_stderr_logger(data, message);
    }
}

int ToPriority(android::base::LogSeverity severity) {
    switch (severity) {
        case android::base::VERBOSE: return ANDROID_LOG_VERBOSE;
        case android::base::DEBUG: return ANDROID_LOG_DEBUG;
        case android::base::INFO: return ANDROID_LOG_INFO;
        case android::base::WARNING: return ANDROID_LOG_WARN;
        case android::base::ERROR: return ANDROID_LOG_ERROR;
        default: return ANDROID_LOG_FATAL;
    }
}

int ToBuffer(android::base::LogId id) {
    switch (id) {
        case android::base::SYSTEM: return LOG_ID_SYSTEM;
        case android::base::RADIO: return LOG_ID_RADIO;
        case android::base::CRASH: return LOG_ID_CRASH;
        default: return LOG_ID_MAIN;
    }
}

}  // namespace

LogCapture::LogCapture(Echo echo) : echo_(echo) {
    LogCapture* expected = nullptr;
    if (!g_active.compare_exchange_strong(expected, this)) {
        std::abort();  // two captures at once would steal each other's lines
    }
    __android_log_set_logger(CaptureLogger);
    // libbase keeps its own logger on the host; route it here too.
    // libbase then also takes liblog's lines, naming their buffer as a LogId.
    android::base::SetLogger([](android::base::LogId id, android::base::LogSeverity severity,
                                const char* tag, const char*, unsigned int, const char* message) {
        LogCapture* capture = g_active.load(std::memory_order_acquire);
        if (capture != nullptr) capture->Record(ToPriority(severity), tag, message, ToBuffer(id));
    });
    android::base::SetMinimumLogSeverity(android::base::VERBOSE);
    __android_log_set_minimum_priority(ANDROID_LOG_VERBOSE);
}

LogCapture::~LogCapture() {
    android::base::SetLogger(android::base::StderrLogger);
    __android_log_set_logger(__android_log_stderr_logger);
    g_active.store(nullptr, std::memory_order_release);
}

void LogCapture::Record(int priority, const char* tag, const char* text, int buffer_id) {
    Entry entry{priority, tag ? tag : "", text ? text : "", buffer_id};
    if (echo_ == Echo::kStderr) {
        fprintf(stderr, "[log %d %s] %s\n", priority, entry.tag.c_str(), entry.text.c_str());
    }
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back(std::move(entry));
}

std::vector<Entry> LogCapture::Entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
}

std::vector<std::string> LogCapture::Texts(const std::string& tag) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> texts;
    for (const Entry& e : entries_) {
        if (tag.empty() || e.tag == tag) texts.push_back(e.text);
    }
    return texts;
}

bool LogCapture::Contains(int priority, const std::string& tag, const std::string& text) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Entry& e : entries_) {
        if (e.priority == priority && e.tag == tag && e.text == text) return true;
    }
    return false;
}

bool LogCapture::Contains(int buffer_id, int priority, const std::string& tag,
                          const std::string& text) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Entry& e : entries_) {
        if (e.buffer_id == buffer_id && e.priority == priority && e.tag == tag && e.text == text) {
            return true;
        }
    }
    return false;
}

bool LogCapture::ContainsText(const std::string& fragment) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Entry& e : entries_) {
        if (e.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
}

}  // namespace platform::log
