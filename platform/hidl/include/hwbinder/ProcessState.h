#pragma once

// The process's HIDL view of the transport's thread pool.

#include <utils/RefBase.h>
#include <utils/StrongPointer.h>

#include <cstddef>

namespace android {
namespace hardware {

class ProcessState : public virtual RefBase {
  public:
    static sp<ProcessState> self();

    // `maxThreads` serve incoming calls in total, one of them the caller of
    // joinThreadPool() when `callerJoinsPool`.
    void setThreadPoolConfiguration(size_t maxThreads, bool callerJoinsPool);
    // Starts the pool threads; later calls do nothing.
    void startThreadPool();
    // Serves incoming calls on this thread until the pool is shut down.
    void joinThreadPool();
    // Makes joinThreadPool() return (any thread, signal-safe).
    void shutdown();

  private:
    ProcessState() = default;
};

}  // namespace hardware
}  // namespace android
