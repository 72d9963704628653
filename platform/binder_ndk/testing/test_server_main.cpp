// A server of the test interface, run by the tests as its own process:
//   binder_ndk_test_server <name> [--threads N] [--record] [--poll]
// --threads: pool threads in all (the main thread joins; default 4).
// --record: flagsSeen() answers the flags of every call received.
// --poll: no pool; the main thread polls and serves. Once nothing has waited
// for 300 ms after registration it prints "quiet" on standard output.
// SIGTERM ends it.

#include <android/binder_manager.h>
#include <android/binder_process.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <transport/ProcessState.h>

#include <atomic>
#include <memory>
#include <string>

#include "binder_ndk/testing/ITestNdk.h"
#include "binder_ndk/testing/TransactionRecorder.h"

namespace {

volatile sig_atomic_t gStop = 0;

void onTerm(int) {
    gStop = 1;
    transport::ProcessState::self()->shutdown();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s <name> [--threads N] [--record] [--poll]\n", argv[0]);
        return 2;
    }
    const char* name = argv[1];
    int threads = 4;
    bool record = false;
    bool polling = false;
    for (int i = 2; i < argc; ++i) {
        if (strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
            threads = atoi(argv[++i]);
        } else if (strcmp(argv[i], "--record") == 0) {
            record = true;
        } else if (strcmp(argv[i], "--poll") == 0) {
            polling = true;
        }
    }
    signal(SIGTERM, onTerm);

    std::unique_ptr<binder_ndk::testing::TransactionRecorder> recorder;
    if (record) {
        recorder = std::make_unique<binder_ndk::testing::TransactionRecorder>(
            binder_ndk::testing::TransactionRecorder::Side::kCallee);
    }
    auto service = ndk::SharedRefBase::make<aidl::binder_ndk::test::TestNdkService>();
    service->useRecorder(recorder.get());

    int fd = -1;
    if (polling) {
        if (ABinderProcess_setupPolling(&fd) != STATUS_OK) return 1;
    } else {
        ABinderProcess_setThreadPoolMaxThreadCount(
            static_cast<uint32_t>(threads > 0 ? threads - 1 : 0));
    }
    if (AServiceManager_addService(service->asBinder().get(), name) != EX_NONE) {
        fprintf(stderr, "could not register %s\n", name);
        return 1;
    }
    if (!polling) {
        ABinderProcess_startThreadPool();
        ABinderProcess_joinThreadPool();
        return 0;
    }
    pollfd p{fd, POLLIN, 0};
    bool quiet = false;
    while (gStop == 0) {
        int ready = poll(&p, 1, quiet ? 1000 : 300);
        if (ready > 0) {
            ABinderProcess_handlePolledCommands();
        } else if (ready == 0 && !quiet) {
            quiet = true;
            printf("quiet\n");
            fflush(stdout);
        }
    }
    return 0;
}
