#pragma once

// Holds one thread (a passthrough wrapper's queue, a server call) until the
// test opens the gate; every wait is bounded.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace hidl_test {

class Gate {
  public:
    // Called on the held thread: waits until Open (at most 10 s).
    void Enter() {
        std::unique_lock<std::mutex> lock(mLock);
        mEntered = true;
        mChanged.notify_all();
        mChanged.wait_for(lock, std::chrono::seconds(10), [&] { return mOpen; });
    }
    // True once a thread has entered (waits at most 5 s).
    bool WaitEntered() {
        std::unique_lock<std::mutex> lock(mLock);
        return mChanged.wait_for(lock, std::chrono::seconds(5), [&] { return mEntered; });
    }
    void Open() {
        std::lock_guard<std::mutex> lock(mLock);
        mOpen = true;
        mChanged.notify_all();
    }

  private:
    std::mutex mLock;
    std::condition_variable mChanged;
    bool mEntered = false;
    bool mOpen = false;
};

}  // namespace hidl_test
