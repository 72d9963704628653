#pragma once

// Captures log messages sent through liblog (ALOG*, __android_log_*) and
// libbase (LOG, PLOG) while an instance lives. Only one capture may be active
// at a time; messages still reach stderr unless told otherwise.

#include <android/log.h>
#include <log/log_id.h>

#include <mutex>
#include <string>
#include <vector>

namespace platform::log {

struct Entry {
    int priority;  // android_LogPriority
    std::string tag;
    std::string text;
    int buffer_id = LOG_ID_MAIN;  // log_id_t; libbase lines count as main
};

class LogCapture {
  public:
    enum class Echo { kStderr, kSilent };

    explicit LogCapture(Echo echo = Echo::kStderr);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> Entries() const;
    // Texts only, in order; optionally only those of one tag.
    std::vector<std::string> Texts(const std::string& tag = {}) const;
    bool Contains(int priority, const std::string& tag, const std::string& text) const;
    // The same, also matching the log buffer the line went to.
    bool Contains(int buffer_id, int priority, const std::string& tag,
                  const std::string& text) const;
    // True when some captured text contains `fragment`.
    bool ContainsText(const std::string& fragment) const;
    void Clear();

    // Called by the installed logger; public for the C callback only.
    void Record(int priority, const char* tag, const char* text, int buffer_id = LOG_ID_MAIN);

  private:
    Echo echo_;
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace platform::log
