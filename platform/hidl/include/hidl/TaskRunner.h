#pragma once

// Runs queued tasks one after another on its own thread, in queue order; the
// queue of a passthrough wrapper's oneway calls.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace android {
namespace hardware {
namespace details {

class TaskRunner {
  public:
    using Task = std::function<void()>;

    TaskRunner();
    // Lets the running task finish; tasks still queued are dropped.
    ~TaskRunner();
    TaskRunner(const TaskRunner&) = delete;
    TaskRunner& operator=(const TaskRunner&) = delete;

    // Accepts at most `limit` waiting tasks from now on.
    void start(size_t limit);
    // False when not started or when `limit` tasks already wait.
    bool push(const Task& task);

  private:
    void loop();

    std::mutex mLock;
    std::condition_variable mWake;
    std::deque<Task> mQueue;
    size_t mLimit = 0;
    bool mStarted = false;
    bool mStopping = false;
    std::thread mThread;
};

}  // namespace details
}  // namespace hardware
}  // namespace android
