#pragma once

// Forwarding thread of the side channel: relays framed messages between the
// client's descriptor and the MCU's side-channel device until either side
// fails or ends, or until Shutdown().

#include <atomic>
#include <thread>

#include "channel/SolvaneChannel.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

constexpr int kDorvoPollTimeoutMs = 1000;

class DorvoThread {
  public:
    DorvoThread() = default;
    // Neither channel is owned; both must outlive the thread (Shutdown joins it).
    DorvoThread(SolvaneChannel* clientChannel, SolvaneChannel* mcuChannel,
                int pollTimeoutMs = kDorvoPollTimeoutMs)
        : clientChannel_(clientChannel), mcuChannel_(mcuChannel), pollTimeoutMs_(pollTimeoutMs) {}
    virtual ~DorvoThread();
    DorvoThread(const DorvoThread&) = delete;
    DorvoThread& operator=(const DorvoThread&) = delete;

    bool RunThread();
    // Stops a running thread and waits for it (at most one poll period plus
    // one forwarding step).
    void Shutdown();
    bool IsRunning() const { return running_.load(); }

  private:
    void ThreadInner();

    SolvaneChannel* clientChannel_ = nullptr;
    SolvaneChannel* mcuChannel_ = nullptr;
    int pollTimeoutMs_ = kDorvoPollTimeoutMs;
    std::thread thread_;
    std::atomic<bool> running_{false};
};

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
