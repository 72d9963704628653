// Serves a display offload 2.0 test implementation under the instance named
// by argv[1] until it is signalled; recording unless argv[2] is "quiet"; a
// 2.1 implementation when argv[3] is "2.1"; beside it recording navigation
// and 1.1 implementations under the same instance name.

#include <hidl/HidlTransportSupport.h>
#include <signal.h>
#include <sys/prctl.h>

#include <cstdio>
#include <string>

#include "test_display_offload.h"
#include "test_display_offload_1x.h"

int main(int argc, char** argv) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the test that started it
    const char* instance = argc > 1 ? argv[1] : "default";
    ::android::hardware::configureRpcThreadpool(1, true);
    bool record = !(argc > 2 && std::string(argv[2]) == "quiet");
    bool v21 = argc > 3 && std::string(argv[3]) == "2.1";
    ::android::sp<wv_test::V2_0::IDisplayOffload> impl;
    ::android::status_t registered;
    if (v21) {
        ::android::sp<wv_test::TestDisplayOffload21> impl21 =
            new wv_test::TestDisplayOffload21(record);
        impl = impl21;
        registered = impl21->registerAsService(instance);
    } else {
        impl = new wv_test::TestDisplayOffload(record);
        registered = impl->registerAsService(instance);
    }
    ::android::sp<wv_test::TestNavigation> navigation = new wv_test::TestNavigation;
    if (registered == ::android::OK) registered = navigation->registerAsService(instance);
    ::android::sp<wv_test::TestDisplayOffload11> v11 = new wv_test::TestDisplayOffload11(record);
    if (registered == ::android::OK) registered = v11->registerAsService(instance);
    if (registered != ::android::OK) {
        std::fprintf(stderr, "cannot register %s\n", instance);
        return 1;
    }
    ::android::hardware::joinRpcThreadpool();
    return 0;
}
