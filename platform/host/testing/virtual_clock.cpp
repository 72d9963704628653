/*
 * Keeps a simulated time in microseconds, with the wall time stored as an offset from it. Sleepers
 * wait on one condition variable, which advancing, releasing and each new sleep notify; a test
 * thread waits on the same one to learn that a sleep has begun.
 */
#include "platform/host/virtual_clock.h"

namespace platform::host {

// The offset uses now_us_, which is declared first and so is already set.
VirtualClock::VirtualClock(int64_t now_ms, time_t wall)
    : now_us_(now_ms * 1000), wall_offset_us_(static_cast<int64_t>(wall) * 1000000 - now_us_) {
    SetClockForTesting(this);
}

VirtualClock::~VirtualClock() {
    SetClockForTesting(nullptr);
    Release();
}

int64_t VirtualClock::NowMs() {
    std::lock_guard<std::mutex> lock(mutex_);
    return now_us_ / 1000;
}

time_t VirtualClock::WallTime() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<time_t>((now_us_ + wall_offset_us_) / 1000000);
}

void VirtualClock::SleepUs(int64_t us) {
    std::unique_lock<std::mutex> lock(mutex_);
    sleeps_.push_back(us);
    // For 0 or less the end is now, so the wait passes at once, though the sleep is still
    // recorded.
    const int64_t end = now_us_ + (us > 0 ? us : 0);
    ++sleepers_;
    // Wakes WaitForSleep, which watches the count and the sleepers.
    changed_.notify_all();
    changed_.wait(lock, [&] { return released_ || now_us_ >= end; });
    --sleepers_;
    changed_.notify_all();
}

void VirtualClock::AdvanceMs(int64_t ms) { AdvanceUs(ms * 1000); }

void VirtualClock::AdvanceUs(int64_t us) {
    std::lock_guard<std::mutex> lock(mutex_);
    now_us_ += us;
    changed_.notify_all();
}

void VirtualClock::SetWallTime(time_t wall) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the offset changes, so running sleeps keep their ends.
    wall_offset_us_ = static_cast<int64_t>(wall) * 1000000 - now_us_;
}

std::vector<int64_t> VirtualClock::Sleeps() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sleeps_;
}

int VirtualClock::Sleepers() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sleepers_;
}

bool VirtualClock::WaitForSleep(size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout,
                             [&] { return sleeps_.size() >= count && sleepers_ > 0; });
}

void VirtualClock::Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    changed_.notify_all();
}

}  // namespace platform::host
