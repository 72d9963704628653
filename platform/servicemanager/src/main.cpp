// servicemanager: keeps the registry of services for the processes that
// share its socket directory (WV_SERVICE_DIR, default /run/wv-binder).

#define LOG_TAG "servicemanager"

#include <log/log.h>
#include <signal.h>
#include <transport/ProcessState.h>

#include "Registry.h"

namespace {
void onTerminate(int) { transport::ProcessState::self()->shutdown(); }
}  // namespace

int main() {
    transport::ProcessState* ps = transport::ProcessState::self();
    struct sigaction sa {};
    sa.sa_handler = onTerminate;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    // Writing to a client that has closed its socket then fails with an error instead of killing
    // the manager.
    signal(SIGPIPE, SIG_IGN);

    android::sp<transport::Registry> registry = new transport::Registry();
    // The signal handlers are in place before the registry is offered to clients.
    android::status_t st = ps->becomeContextManager(registry);
    if (st != android::OK) {
        ALOGE("cannot serve %s: %d", transport::ProcessState::socketDirectory().c_str(), st);
        return 1;
    }
    ps->setMaxThreads(4, true);
    ps->startThreadPool();
    ps->joinThreadPool();
    // Joins the notifier thread, so it no longer runs when main returns and static objects are
    // destroyed.
    registry->stop();
    return 0;
}
