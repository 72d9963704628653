#pragma once

// Captures what the klog_* calls write while an instance lives. Without a
// capture they go to standard error; nothing here ever reaches the kernel log.

#include <mutex>
#include <string>
#include <vector>

namespace platform::host {

struct KlogEntry {
    int level;
    std::string text;
};

class KlogCapture {
  public:
    enum class Echo { kStderr, kSilent };

    explicit KlogCapture(Echo echo = Echo::kSilent);
    ~KlogCapture();
    KlogCapture(const KlogCapture&) = delete;
    KlogCapture& operator=(const KlogCapture&) = delete;

    // One entry per klog_write/klog_writev that passed the level.
    std::vector<KlogEntry> Entries() const;
    std::vector<std::string> Texts() const;
    // Every text, in order, as one string.
    std::string Joined() const;
    void Clear();

    // Called by the sink; public for the klog entry points only.
    void Record(int level, std::string text);

  private:
    Echo echo_;
    mutable std::mutex mutex_;
    std::vector<KlogEntry> entries_;
};

// The current klog level (what klog_set_level last set; 6 at start).
int KlogLevel();

}  // namespace platform::host
