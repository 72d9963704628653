/*
 * Runs queued tasks one at a time, in push order, on a single thread that start creates. The
 * queue, its limit and the two state flags are shared under mLock, and mWake tells the thread of
 * new work or shutdown.
 */
#include <chrono>

#include "hidl/TaskRunner.h"

namespace android {
namespace hardware {
namespace details {

TaskRunner::TaskRunner() = default;

TaskRunner::~TaskRunner() {
    {
        std::lock_guard<std::mutex> lock(mLock);
        mStopping = true;
        mQueue.clear();
    }
    mWake.notify_all();
    // The join comes after mLock is released, since loop must retake it to see mStopping. A task
    // already running is waited for; queued ones were dropped above.
    if (mThread.joinable()) mThread.join();
}

void TaskRunner::start(size_t limit) {
    std::lock_guard<std::mutex> lock(mLock);
    mLimit = limit;
    if (mStarted) return;
    mStarted = true;
    mThread = std::thread([this] { loop(); });
}

bool TaskRunner::push(const Task& task) {
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (!mStarted || mStopping || mQueue.size() >= mLimit) return false;
        mQueue.push_back(task);
    }
    mWake.notify_one();
    return true;
}

void TaskRunner::loop() {
    std::unique_lock<std::mutex> lock(mLock);
    while (!mStopping) {
        if (mQueue.empty()) {
            // Bounded wait; the loop re-checks its state on every wake.
            mWake.wait_for(lock, std::chrono::seconds(1));
            continue;
        }
        Task task = std::move(mQueue.front());
        mQueue.pop_front();
        // Unlocked so that a task can itself call push without deadlock.
        lock.unlock();
        if (task) task();
        lock.lock();
    }
}

}  // namespace details
}  // namespace hardware
}  // namespace android
