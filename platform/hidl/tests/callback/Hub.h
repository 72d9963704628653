#pragma once

// Implementations of the callback test package: a hub that keeps one
// listener and calls it back, and a listener that records what it is told.

#include <hidl/testing/recorder.h>
#include <vendor/wv/test/callback/1.0/IHub.h>
#include <vendor/wv/test/callback/1.0/IListener.h>

#include <mutex>
#include <vector>

namespace vendor::wv::test::callback::V1_0::implementation {

using ::android::sp;
using ::android::hardware::Return;
using ::android::hardware::Void;

class Hub : public IHub {
  public:
    Return<bool> setListener(const sp<IListener>& listener) override {
        std::lock_guard<std::mutex> lock(mLock);
        ++mCalls;
        bool had = mListener != nullptr;
        mListener = listener;
        return had;
    }

    Return<bool> fire(uint32_t value) override {
        sp<IListener> listener = kept();
        if (listener == nullptr) return false;
        return listener->onValue(value).isOk();
    }

    Return<void> echo(const sp<IListener>& listener, echo_cb _hidl_cb) override {
        _hidl_cb(listener);
        return Void();
    }

    Return<void> post(const sp<IListener>& listener, uint32_t value) override {
        setListener(listener);
        fire(value);
        return Void();
    }

    sp<IListener> kept() {
        std::lock_guard<std::mutex> lock(mLock);
        return mListener;
    }
    int calls() {
        std::lock_guard<std::mutex> lock(mLock);
        return mCalls;
    }

  private:
    std::mutex mLock;
    sp<IListener> mListener;
    int mCalls = 0;
};

class Listener : public IListener {
  public:
    Return<void> onValue(uint32_t value) override {
        mValues.Add(value);
        return Void();
    }
    // The values told so far, once there are at least `count` (at most 5 s).
    std::vector<uint32_t> waitForValues(size_t count) { return mValues.WaitFor(count); }

  private:
    hidl_test::Recorder<uint32_t> mValues;
};

}  // namespace vendor::wv::test::callback::V1_0::implementation
