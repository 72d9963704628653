// Runs a single-threaded epoll loop that turns alarm expiries, power-supply uevents and waits
// without events into battery updates. StartLoop creates the epoll set, lets Init fill the
// configuration and register descriptors, adds the wake alarm and the uevent socket, then enters
// MainLoop. Each registration gives epoll a pointer to its handler entry, and MainLoop dispatches
// through that pointer. AdjustWakealarmPeriods feeds the charger state back in, as the alarm's
// period and as the timeout MainLoop reads when its next pass begins.
#define LOG_TAG "HealthLoop"

#include "health/HealthLoop.h"

#include "uevent_message.h"

#include <android-base/logging.h>
#include <cutils/klog.h>
#include <cutils/uevent.h>
#include <fcntl.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace android {
namespace hardware {
namespace health {

namespace {

constexpr int kUeventRecvBufferSize = 64 * 1024;

}  // namespace

HealthLoop::HealthLoop() {
    InitHealthdConfig(&healthd_config_);
    wakealarm_wake_interval_ = healthd_config_.fastPollSeconds;
}

HealthLoop::~HealthLoop() { LOG(FATAL) << "HealthLoop cannot be destroyed"; }

int HealthLoop::RegisterEvent(int fd, BoundFunction func, EventWakeup wakeup) {
    CHECK(!reject_event_register_);

    // epoll keeps the raw handler pointer, so each entry has its own allocation: when the vector
    // grows, the unique_ptrs move but the handlers stay put.
    auto* handler = event_handlers_
                        .emplace_back(std::make_unique<EventHandler>(
                            EventHandler{this, fd, std::move(func)}))
                        .get();
    epoll_event ev{};
    ev.events = EPOLLIN;
    if (wakeup == EVENT_WAKEUP_FD) ev.events |= EPOLLWAKEUP;
    ev.data.ptr = handler;
    if (epoll_ctl(epollfd_, EPOLL_CTL_ADD, fd, &ev) == -1) {
        KLOG_ERROR(LOG_TAG, "epoll_ctl failed; errno=%d\n", errno);
        return -1;
    }
    return 0;
}

void HealthLoop::WakeAlarmSetInterval(int interval) {
    if (wakealarm_fd_ == -1) return;
    // The field keeps -1 although the timer gets 0, so a later comparison with a slow period of -1
    // finds no change.
    wakealarm_wake_interval_ = interval;
    if (interval == -1) interval = 0;  // disarmed

    itimerspec itval{};
    itval.it_interval.tv_sec = interval;
    itval.it_value.tv_sec = interval;
    if (timerfd_settime(wakealarm_fd_, 0, &itval, nullptr) == -1) {
        KLOG_ERROR(LOG_TAG, "wakealarm_set_interval: timerfd_settime failed\n");
    }
}

void HealthLoop::AdjustWakealarmPeriods(bool charger_online) {
    const int fast = healthd_config_.fastPollSeconds;
    const int interval = charger_online ? fast : healthd_config_.slowPollSeconds;
    // Setting the timer restarts its countdown, so an unchanged period is left alone; otherwise
    // frequent updates would keep pushing the expiry back.
    if (interval != wakealarm_wake_interval_) WakeAlarmSetInterval(interval);

    // While awake the loop polls at the fast period unless the alarm already does.
    if (fast == -1 || interval == fast) {
        awake_poll_interval_ = -1;
    } else {
        // With fast 120 and slow -1, no charger gives 120000 ms here; with a charger the interval
        // equals fast and the other branch applies.
        awake_poll_interval_ = fast * 1000;
    }
}

void HealthLoop::UeventEvent(uint32_t /*epevents*/) {
    char msg[kUeventMsgLen + 2];  // room for the two closing zeros
    // Takes one message per call. The registration is level-triggered, so messages still queued
    // end the next wait at once.
    const ssize_t n = uevent_kernel_multicast_recv(uevent_fd_, msg, kUeventMsgLen);
    if (n <= 0) return;
    if (n >= static_cast<ssize_t>(kUeventMsgLen)) return;  // overflow: dropped
    // Here n is at most 2047, so the closing zeros land no further than indexes 2047 and 2048 of
    // the 2050-byte buffer.
    if (IsPowerSupplyUevent(msg, static_cast<size_t>(n))) ScheduleBatteryUpdate();
}

void HealthLoop::UeventInit() {
    uevent_fd_ = uevent_open_socket(kUeventRecvBufferSize, true);
    if (uevent_fd_ < 0) {
        KLOG_ERROR(LOG_TAG, "uevent_init: uevent_open_socket failed\n");
        return;
    }
    fcntl(uevent_fd_, F_SETFL, O_NONBLOCK);
    if (RegisterEvent(
            uevent_fd_, [](HealthLoop* self, uint32_t epevents) { self->UeventEvent(epevents); },
            EVENT_WAKEUP_FD)) {
        KLOG_ERROR(LOG_TAG, "register for uevent events failed\n");
    }
}

void HealthLoop::WakeAlarmEvent(uint32_t /*epevents*/) {
    uint64_t expirations;
    // The read clears the expiration count; left unread, the timer would stay ready and end every
    // wait at once. Several expirations give a single update.
    if (read(wakealarm_fd_, &expirations, sizeof(expirations)) == -1) {
        KLOG_ERROR(LOG_TAG, "wakealarm_event: read wakealarm fd failed\n");
        return;
    }
    ScheduleBatteryUpdate();
}

void HealthLoop::WakeAlarmInit() {
    wakealarm_fd_ = timerfd_create(CLOCK_BOOTTIME_ALARM, TFD_NONBLOCK | TFD_CLOEXEC);
    if (wakealarm_fd_ == -1) {
        // No CAP_WAKE_ALARM, say: the loop runs without its alarm.
        KLOG_ERROR(LOG_TAG, "wakealarm_init: timerfd_create failed\n");
        return;
    }
    if (RegisterEvent(
            wakealarm_fd_,
            [](HealthLoop* self, uint32_t epevents) { self->WakeAlarmEvent(epevents); },
            EVENT_WAKEUP_FD)) {
        KLOG_ERROR(LOG_TAG, "Registration of wakealarm event failed\n");
    }
    WakeAlarmSetInterval(healthd_config_.fastPollSeconds);
}

void HealthLoop::MainLoop() {
    int nevents = 0;
    while (true) {
        reject_event_register_ = true;
        std::vector<epoll_event> events(event_handlers_.size());
        // Taken before the update below, so an interval changed by that update applies one pass
        // later.
        int timeout = awake_poll_interval_;

        // A wait that ended without an event (a timeout, or the first pass) asks
        // for an update; a handled event leaves that to its handler.
        if (!nevents) ScheduleBatteryUpdate();

        Heartbeat();
        const int wanted = PrepareToWait();
        // With a timeout of 120000, a wish of 500 gives 500, while 0, -1 or 200000 leave 120000.
        // With a timeout of -1 the wish is used as it is, even 0.
        if (timeout < 0 || (wanted > 0 && wanted < timeout)) timeout = wanted;

        const int max_events = static_cast<int>(events.size());
        nevents = epoll_wait_ ? epoll_wait_(epollfd_, events.data(), max_events, timeout)
                              : epoll_wait(epollfd_, events.data(), max_events, timeout);
        if (nevents == -1) {
            // nevents stays -1, which is not zero, so the pass after a signal asks for no update.
            if (errno == EINTR) continue;
            KLOG_ERROR(LOG_TAG, "healthd_mainloop: epoll_wait failed\n");
            break;
        }
        for (int n = 0; n < nevents; ++n) {
            if (events[n].data.ptr == nullptr) continue;
            auto* handler = static_cast<EventHandler*>(events[n].data.ptr);
            handler->func(handler->object, events[n].events);
        }
    }
}

int HealthLoop::InitInternal() {
    epollfd_ = epoll_create1(EPOLL_CLOEXEC);
    if (epollfd_ == -1) {
        KLOG_ERROR(LOG_TAG, "epoll_create1 failed; errno=%d\n", errno);
        return -1;
    }
    // Needs the epoll set for its registrations, and must precede WakeAlarmInit, which arms the
    // timer with the configured fast period.
    Init(&healthd_config_);
    WakeAlarmInit();
    UeventInit();
    return 0;
}

int HealthLoop::StartLoop() {
    klog_set_level(KLOG_INFO_LEVEL);
    // Fails only without an epoll set; a missing alarm or uevent socket is logged and the loop
    // still starts.
    if (InitInternal() != 0) {
        KLOG_ERROR(LOG_TAG, "Initialization failed, exiting\n");
        return 2;
    }
    MainLoop();
    KLOG_ERROR(LOG_TAG, "Main loop terminated, exiting\n");
    return 3;
}

}  // namespace health
}  // namespace hardware
}  // namespace android
