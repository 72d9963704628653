#include <transport/ProcessState.h>

#include "hwbinder/ProcessState.h"

namespace android {
namespace hardware {

sp<ProcessState> ProcessState::self() {
    static ProcessState* instance = [] {
        auto* state = new ProcessState();
        state->incStrong(nullptr);  // never destroyed
        return state;
    }();
    return instance;
}

void ProcessState::setThreadPoolConfiguration(size_t maxThreads, bool callerJoinsPool) {
    transport::ProcessState::self()->setMaxThreads(maxThreads, callerJoinsPool);
}

void ProcessState::startThreadPool() { transport::ProcessState::self()->startThreadPool(); }

void ProcessState::joinThreadPool() {
    transport::ProcessState* state = transport::ProcessState::self();
    state->startThreadPool();
    state->joinThreadPool();
}

void ProcessState::shutdown() { transport::ProcessState::self()->shutdown(); }

}  // namespace hardware
}  // namespace android
