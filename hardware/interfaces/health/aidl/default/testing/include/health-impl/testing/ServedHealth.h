#pragma once

// A Health served in this process as the program serves it: a HalHealthLoop
// on a thread of its own that polls binder and registers the service with the
// process's service manager. Stop() ends the loop; the loop object itself is
// never destroyed (that is fatal), it stays reachable until the process ends.

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "health-impl/HalHealthLoop.h"
#include "health-impl/Health.h"
#include "platform/host/uevent_testing.h"

namespace health_testing {

class ServedHealth {
  public:
    explicit ServedHealth(std::shared_ptr<aidl::android::hardware::health::Health> health)
        : health_(std::move(health)) {
        stop_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        // A uevent socket of our own: no uevent of this machine gets in.
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, uevents_) == 0) {
            platform::host::SetNextUeventSocketForTesting(uevents_[0]);
        }
        loop_ = Loop::Make(health_, stop_fd_);
        std::future<void> ready = loop_->ready.get_future();
        thread_ = std::thread([this] { status_ = loop_->StartLoop(); });
        ready.wait();
    }
    ~ServedHealth() {
        Stop();
        close(stop_fd_);
        if (uevents_[1] >= 0) close(uevents_[1]);
    }
    ServedHealth(const ServedHealth&) = delete;
    ServedHealth& operator=(const ServedHealth&) = delete;

    const std::shared_ptr<aidl::android::hardware::health::Health>& health() const {
        return health_;
    }

    // Hands the loop one uevent message (zero-separated strings) as the kernel's.
    bool SendUevent(const std::string& message) {
        return send(uevents_[1], message.data(), message.size(), 0) ==
               static_cast<ssize_t>(message.size());
    }

    // Ends the loop and waits for its thread; the loop's result.
    int Stop() {
        if (thread_.joinable()) {
            const uint64_t one = 1;
            if (write(stop_fd_, &one, sizeof(one)) != sizeof(one)) return -1;
            thread_.join();
        }
        return status_;
    }

  private:
    class Loop : public aidl::android::hardware::health::HalHealthLoop {
      public:
        static Loop* Make(std::shared_ptr<aidl::android::hardware::health::Health> health,
                          int stop_fd) {
            static auto* loops = new std::vector<Loop*>;
            return loops->emplace_back(new Loop(std::move(health), stop_fd));
        }

        std::promise<void> ready;

      protected:
        void Init(struct healthd_config* config) override {
            HalHealthLoop::Init(config);
            RegisterEvent(
                stop_fd_, [this](HealthLoop*, uint32_t) { stopping_ = true; }, EVENT_NO_WAKEUP_FD);
            ready.set_value();
        }

      private:
        Loop(std::shared_ptr<aidl::android::hardware::health::Health> health, int stop_fd)
            : HalHealthLoop(health, health), stop_fd_(stop_fd) {
            SetEpollWaitForTesting([this](int epfd, epoll_event* events, int max, int timeout) {
                if (stopping_) {
                    errno = EBADF;
                    return -1;
                }
                return epoll_wait(epfd, events, max, timeout);
            });
        }

        const int stop_fd_;
        bool stopping_ = false;  // loop thread only
    };

    std::shared_ptr<aidl::android::hardware::health::Health> health_;
    int stop_fd_ = -1;
    int uevents_[2] = {-1, -1};
    Loop* loop_ = nullptr;
    std::thread thread_;
    int status_ = -1;
};

}  // namespace health_testing
