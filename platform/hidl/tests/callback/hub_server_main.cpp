// A server of the callback test package's hub, run by the tests as its own
// process: hidl_hub_server <instance>. SIGTERM makes the thread pool return.

#include <hidl/HidlTransportSupport.h>

#include <csignal>
#include <cstdio>

#include "callback/Hub.h"

namespace {

void onTerm(int) { ::android::hardware::shutdownRpcThreadpool(); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s <instance>\n", argv[0]);
        return 2;
    }
    signal(SIGTERM, onTerm);
    ::android::hardware::configureRpcThreadpool(2, true);
    ::android::sp<vendor::wv::test::callback::V1_0::implementation::Hub> hub =
        new vendor::wv::test::callback::V1_0::implementation::Hub();
    if (hub->registerAsService(argv[1]) != ::android::OK) {
        fprintf(stderr, "could not register %s\n", argv[1]);
        return 1;
    }
    ::android::hardware::joinRpcThreadpool();
    return 0;
}
