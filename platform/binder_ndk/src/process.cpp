// The thread pool and polled mode of the NDK on the transport's process state.

#include "process.h"

#include <android/binder_process.h>
#include <transport/ProcessState.h>

#include <atomic>

namespace binder_ndk {

namespace {
std::atomic<bool> gServes{false};
std::atomic<bool> gPoolStarted{false};
}  // namespace

bool processServes() { return gServes.load(); }

}  // namespace binder_ndk

bool ABinderProcess_setThreadPoolMaxThreadCount(uint32_t numThreads) {
    if (binder_ndk::gPoolStarted.load()) return false;
    // The count excludes a thread that joins.
    transport::ProcessState::self()->setMaxThreads(numThreads, false);
    return true;
}

void ABinderProcess_startThreadPool() {
    binder_ndk::gPoolStarted.store(true);
    transport::ProcessState::self()->startThreadPool();
    binder_ndk::gServes.store(true);
}

void ABinderProcess_joinThreadPool() {
    binder_ndk::gServes.store(true);
    transport::ProcessState::self()->joinThreadPool();
}

binder_status_t ABinderProcess_setupPolling(int* fd) {
    binder_status_t status = transport::ProcessState::self()->setupPolling(fd);
    if (status == STATUS_OK) binder_ndk::gServes.store(true);
    return status;
}

binder_status_t ABinderProcess_handlePolledCommands() {
    return transport::ProcessState::self()->handlePolledCommands();
}
