#include <stdlib.h>
#include <transport/ProcessState.h>

#include <mutex>

#include "Runtime.h"

namespace transport {

namespace {
ProcessState* gSelf = nullptr;
std::once_flag gOnce;
}  // namespace

namespace detail {
// Child side of fork(): the inherited runtime belongs to the parent. It is
// abandoned (never freed: other threads' state went with them) and a fresh
// one serves the child.
void resetRuntimeAfterFork() {
    if (gSelf == nullptr) return;
    Runtime* old = gSelf->runtime_.load();
    old->abandonAfterFork();
    gSelf->runtime_.store(new Runtime());
}
}  // namespace detail

ProcessState::ProcessState() : runtime_(new detail::Runtime()) {}

ProcessState* ProcessState::self() {
    std::call_once(gOnce, [] { gSelf = new ProcessState(); });
    return gSelf;
}

void ProcessState::setMaxThreads(size_t maxThreads, bool callerWillJoin) {
    runtime().setMaxThreads(maxThreads, callerWillJoin);
}

void ProcessState::startThreadPool() { runtime().startThreadPool(); }

void ProcessState::joinThreadPool() { runtime().joinThreadPool(); }

void ProcessState::shutdown() { runtime().shutdown(); }

status_t ProcessState::setupPolling(int* fd) { return runtime().setupPolling(fd); }

status_t ProcessState::handlePolledCommands() { return runtime().handlePolledCommands(); }

std::string ProcessState::socketDirectory() { return self()->runtime().directory(); }

sp<Object> ProcessState::getContextObject() { return runtime().contextObject(); }

status_t ProcessState::becomeContextManager(const sp<LocalObject>& registry) {
    return runtime().becomeContextManager(registry);
}

}  // namespace transport
