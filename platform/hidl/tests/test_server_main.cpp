// A server of the hand-written test interface, run by the tests as its own
// process: test_server <instance>. SIGTERM makes the thread pool return.

#include <hidl/HidlTransportSupport.h>
#include <hidlmemory/mapping.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "testiface/TestService.h"

namespace {

using vendor::wv::test::V1_0::implementation::TestService;

void onTerm(int) { ::android::hardware::shutdownRpcThreadpool(); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s <instance>\n", argv[0]);
        return 2;
    }
    signal(SIGTERM, onTerm);
    ::android::hardware::configureRpcThreadpool(2, true);
    ::android::sp<TestService> service = new TestService();
    if (service->registerAsService(argv[1]) != ::android::OK) {
        fprintf(stderr, "could not register %s\n", argv[1]);
        return 1;
    }
    ::android::hardware::joinRpcThreadpool();
    return 0;
}
