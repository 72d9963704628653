#pragma once

// What arrives on other threads (callbacks, death notices), kept in order
// for a test to wait for with a bound.

#include <hidl/HidlSupport.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace hidl_test {

template <typename T>
class Recorder {
  public:
    void Add(T value) {
        std::lock_guard<std::mutex> lock(mLock);
        mValues.push_back(std::move(value));
        mChanged.notify_all();
    }
    // What has arrived, once there are at least `count` values (at most 5 s).
    std::vector<T> WaitFor(size_t count) {
        std::unique_lock<std::mutex> lock(mLock);
        mChanged.wait_for(lock, std::chrono::seconds(5), [&] { return mValues.size() >= count; });
        return mValues;
    }

  private:
    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<T> mValues;
};

// A death recipient that records the cookies of the notices it gets.
class DeathRecorder : public ::android::hardware::hidl_death_recipient {
  public:
    void serviceDied(uint64_t cookie,
                     const ::android::wp<::android::hidl::base::V1_0::IBase>&) override {
        mCookies.Add(cookie);
    }
    // The cookies of the notices that arrived within a bounded wait.
    std::vector<uint64_t> Wait(size_t count) { return mCookies.WaitFor(count); }

  private:
    Recorder<uint64_t> mCookies;
};

}  // namespace hidl_test
