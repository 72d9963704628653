// Serves a recording display offload 2.0 implementation under the instance
// named by argv[1] until it is signalled.

#include <hidl/HidlTransportSupport.h>

#include <cstdio>

#include "test_display_offload.h"

int main(int argc, char** argv) {
    const char* instance = argc > 1 ? argv[1] : "default";
    ::android::hardware::configureRpcThreadpool(1, true);
    ::android::sp<wv_test::TestDisplayOffload> impl = new wv_test::TestDisplayOffload(true);
    if (impl->registerAsService(instance) != ::android::OK) {
        std::fprintf(stderr, "cannot register %s\n", instance);
        return 1;
    }
    ::android::hardware::joinRpcThreadpool();
    return 0;
}
