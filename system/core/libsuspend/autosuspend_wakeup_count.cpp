// Autosuspend by the wakeup count: a thread reads /sys/power/wakeup_count,
// passes the gate (a semaphore holding one token while enabled), writes the
// count back (refused when a wake-up event came since the read) and then
// "mem" to /sys/power/state. Failed passes back off up to a minute.

#define LOG_TAG "libsuspend"

#include <android-base/file.h>
#include <android-base/logging.h>
#include <android-base/strings.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>

#include "autosuspend_ops.h"
#include "platform/host/clock.h"
#include "platform/host/power_state.h"
#include "platform/host/sys_path.h"
#include "suspend/autosuspend_testing.h"

namespace {

constexpr char kSysPowerState[] = "/sys/power/state";
constexpr char kSysPowerWakeupCount[] = "/sys/power/wakeup_count";
constexpr char kSleepState[] = "mem";

constexpr int64_t kBaseSleepTimeUs = 100000;
constexpr int64_t kMaxSleepTimeUs = 60000000;

std::atomic<int> state_fd{-1};
int wakeup_count_fd = -1;
pthread_t suspend_thread;
sem_t suspend_lockout;
bool autosuspend_is_init = false;
std::atomic<void (*)(bool)> wakeup_func{nullptr};
std::atomic<bool> stopping{false};  // tests only

std::mutex writer_mutex;
std::function<bool(const std::string&)> count_writer;  // tests only; guarded by writer_mutex

int64_t sleep_time_us = kBaseSleepTimeUs;  // the suspend thread's

void update_sleep_time(bool success) {
    sleep_time_us = success ? kBaseSleepTimeUs : std::min(sleep_time_us * 2, kMaxSleepTimeUs);
}

bool write_wakeup_count(const std::string& count) {
    {
        std::lock_guard<std::mutex> lock(writer_mutex);
        if (count_writer) return count_writer(count);
    }
    return android::base::WriteStringToFd(count, wakeup_count_fd);
}

// The gate: an interrupted wait is waited again.
int wait_gate() {
    int ret;
    while ((ret = sem_wait(&suspend_lockout)) < 0 && errno == EINTR) {
    }
    return ret;
}

void* suspend_thread_func(void*) {
    bool success = true;
    while (true) {
        update_sleep_time(success);
        platform::host::SleepUs(sleep_time_us);
        if (stopping) break;
        success = false;

        LOG(VERBOSE) << "read wakeup_count";
        lseek(wakeup_count_fd, 0, SEEK_SET);
        std::string count;
        if (!android::base::ReadFdToString(wakeup_count_fd, &count)) {
            PLOG(ERROR) << "error reading from " << kSysPowerWakeupCount;
            continue;
        }
        count = android::base::Trim(count);
        if (count.empty()) {
            LOG(ERROR) << "empty wakeup count";
            continue;
        }

        LOG(VERBOSE) << "wait";
        if (wait_gate() < 0) {
            // Not through the gate: nothing to give back.
            PLOG(ERROR) << "error waiting on semaphore";
            continue;
        }
        if (stopping) break;

        LOG(VERBOSE) << "write " << count << " to wakeup_count";
        if (write_wakeup_count(count)) {
            LOG(VERBOSE) << "write " << kSleepState << " to " << kSysPowerState;
            success = platform::host::WritePowerState(state_fd, kSleepState) ==
                      static_cast<ssize_t>(strlen(kSleepState));
            void (*func)(bool) = wakeup_func;
            if (func != nullptr) func(success);
        } else {
            PLOG(ERROR) << "error writing to " << kSysPowerWakeupCount;
        }

        LOG(VERBOSE) << "release sem";
        if (sem_post(&suspend_lockout) < 0) PLOG(ERROR) << "error releasing semaphore";
    }
    return nullptr;
}

int init_state_fd() {
    if (state_fd >= 0) return 0;
    int fd = open(platform::host::SysPath(kSysPowerState).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        PLOG(ERROR) << "error opening " << kSysPowerState;
        return -1;
    }
    state_fd = fd;
    LOG(INFO) << "init_state_fd success";
    return 0;
}

int autosuspend_init() {
    if (autosuspend_is_init) return 0;
    if (init_state_fd() < 0) return -1;

    wakeup_count_fd =
        open(platform::host::SysPath(kSysPowerWakeupCount).c_str(), O_RDWR | O_CLOEXEC);
    if (wakeup_count_fd < 0) {
        PLOG(ERROR) << "error opening " << kSysPowerWakeupCount;
        LOG(ERROR) << "autosuspend_init failed";
        return -1;
    }
    if (sem_init(&suspend_lockout, 0, 0) < 0) {
        PLOG(ERROR) << "error creating suspend_lockout semaphore";
        close(wakeup_count_fd);
        wakeup_count_fd = -1;
        LOG(ERROR) << "autosuspend_init failed";
        return -1;
    }
    stopping = false;
    int ret = pthread_create(&suspend_thread, nullptr, suspend_thread_func, nullptr);
    if (ret != 0) {
        LOG(ERROR) << "error creating thread: " << strerror(ret);
        sem_destroy(&suspend_lockout);
        close(wakeup_count_fd);
        wakeup_count_fd = -1;
        LOG(ERROR) << "autosuspend_init failed";
        return -ret;
    }
    LOG(VERBOSE) << "autosuspend_init success";
    autosuspend_is_init = true;
    return 0;
}

int autosuspend_wakeup_count_enable() {
    LOG(VERBOSE) << "autosuspend_wakeup_count_enable";
    int ret = autosuspend_init();
    if (ret < 0) return ret;
    ret = sem_post(&suspend_lockout);
    if (ret < 0) PLOG(ERROR) << "error changing semaphore";
    LOG(VERBOSE) << "autosuspend_wakeup_count_enable done";
    return ret;
}

int autosuspend_wakeup_count_disable() {
    LOG(VERBOSE) << "autosuspend_wakeup_count_disable";
    if (!autosuspend_is_init) return 0;  // no thread to hold
    int ret = wait_gate();
    if (ret < 0) PLOG(ERROR) << "error changing semaphore";
    LOG(VERBOSE) << "autosuspend_wakeup_count_disable done";
    return ret;
}

int autosuspend_force_suspend(int timeout_ms) {
    LOG(VERBOSE) << "force_suspend called with timeout: " << timeout_ms;
    init_state_fd();
    return platform::host::WritePowerState(state_fd, kSleepState) ==
                   static_cast<ssize_t>(strlen(kSleepState))
               ? 0
               : -1;
}

void autosuspend_set_wakeup_callback(void (*func)(bool success)) {
    void (*expected)(bool) = nullptr;
    if (!wakeup_func.compare_exchange_strong(expected, func)) {
        LOG(ERROR) << "duplicate wakeup callback applied, keeping original";
    }
}

autosuspend_ops wakeup_count_ops = {
    .enable = autosuspend_wakeup_count_enable,
    .disable = autosuspend_wakeup_count_disable,
    .force_suspend = autosuspend_force_suspend,
    .set_wakeup_callback = autosuspend_set_wakeup_callback,
};

}  // namespace

autosuspend_ops* autosuspend_wakeup_count_init(void) { return &wakeup_count_ops; }

void autosuspend_wakeup_count_reset_for_testing() {
    if (autosuspend_is_init) {
        stopping = true;
        sem_post(&suspend_lockout);
        pthread_join(suspend_thread, nullptr);
        sem_destroy(&suspend_lockout);
        close(wakeup_count_fd);
        wakeup_count_fd = -1;
        autosuspend_is_init = false;
    }
    int fd = state_fd.exchange(-1);
    if (fd >= 0) close(fd);
    wakeup_func = nullptr;
    sleep_time_us = kBaseSleepTimeUs;
    stopping = false;
}

void autosuspend_set_wakeup_count_writer_for_testing(
    std::function<bool(const std::string&)> writer) {
    std::lock_guard<std::mutex> lock(writer_mutex);
    count_writer = std::move(writer);
}

bool autosuspend_thread_for_testing(pthread_t* thread) {
    if (!autosuspend_is_init) return false;
    *thread = suspend_thread;
    return true;
}
