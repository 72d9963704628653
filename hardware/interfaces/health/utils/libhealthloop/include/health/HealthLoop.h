#pragma once

// The health service's one thread: an epoll set with a wake alarm that also
// fires in suspend, the kernel's uevent socket filtered for power supplies,
// and whatever the user registers. Every wake asks for a battery update;
// before every wait the user may do periodic work and shorten the timeout.
// A loop lives as long as its process: destroying one is a fatal error.

#include <sys/epoll.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "healthd/healthd.h"

namespace android {
namespace hardware {
namespace health {

class HealthLoop {
  public:
    HealthLoop();
    virtual ~HealthLoop();
    HealthLoop(const HealthLoop&) = delete;
    HealthLoop& operator=(const HealthLoop&) = delete;

    // Runs until the loop breaks: 2 when it could not start, 3 when it ended.
    int StartLoop();

    // Whether a descriptor keeps the device awake until its event is handled.
    enum EventWakeup {
        EVENT_NO_WAKEUP_FD,
        EVENT_WAKEUP_FD,
    };
    using BoundFunction = std::function<void(HealthLoop*, uint32_t /* epevents */)>;
    // 0, or -1 when epoll refuses the descriptor. Only before the main loop
    // starts; later it is a fatal error.
    int RegisterEvent(int fd, BoundFunction func, EventWakeup wakeup);

    // Re-arms the wake alarm and the awake poll interval for the charger state.
    void AdjustWakealarmPeriods(bool charger_online);

  protected:
    // Copies the user's configuration into `config` and registers its descriptors.
    virtual void Init(healthd_config* config) = 0;
    virtual void Heartbeat() = 0;
    // A timeout in milliseconds the user wants at most; -1 = no wish.
    virtual int PrepareToWait() = 0;
    virtual void ScheduleBatteryUpdate() = 0;

    // For tests: what the loop holds, and the wait it calls (epoll_wait unless set).
    using EpollWaitFunction = std::function<int(int, epoll_event*, int, int)>;
    void SetEpollWaitForTesting(EpollWaitFunction wait) { epoll_wait_ = std::move(wait); }
    int awake_poll_interval() const { return awake_poll_interval_; }
    int wakealarm_wake_interval() const { return wakealarm_wake_interval_; }
    int wakealarm_fd() const { return wakealarm_fd_; }
    int uevent_fd() const { return uevent_fd_; }
    int epoll_fd() const { return epollfd_; }

  private:
    struct EventHandler {
        HealthLoop* object = nullptr;
        int fd = -1;
        BoundFunction func;
    };

    int InitInternal();
    void MainLoop();
    void WakeAlarmInit();
    void WakeAlarmEvent(uint32_t epevents);
    void WakeAlarmSetInterval(int interval);
    void UeventInit();
    void UeventEvent(uint32_t epevents);

    healthd_config healthd_config_;
    bool reject_event_register_ = false;
    int wakealarm_fd_ = -1;
    int uevent_fd_ = -1;
    int epollfd_ = -1;
    std::vector<std::unique_ptr<EventHandler>> event_handlers_;
    int awake_poll_interval_ = -1;
    int wakealarm_wake_interval_;
    EpollWaitFunction epoll_wait_;
};

}  // namespace health
}  // namespace hardware
}  // namespace android
