// The thermal limits test server, run by the tests as its own process:
//   limits_test_server serve <instance> [quiet | <trace file>]
//       serves a 1.2 implementation as <instance> and a 1.1-only one as
//       "<instance>-1.1" until SIGTERM; "quiet" keeps no record of the calls
//       (benchmarks); with a trace file, records the HAL trace tag and writes
//       the names of the sections begun, one a line.
//   limits_test_server notify <socket dir>
//       asks for registration notices with <socket dir> as the service
//       manager's directory; exits 0 when the answer is false, 3 otherwise.

#include <cutils/trace.h>
#include <hidl/HidlTransportSupport.h>
#include <platform/trace/recorder.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "test_limits.h"

namespace {

void onTerm(int) { ::android::hardware::shutdownRpcThreadpool(); }

struct Notification : ::android::hidl::manager::V1_0::IServiceNotification {
    ::android::hardware::Return<void> onRegistration(const ::android::hardware::hidl_string&,
                                                     const ::android::hardware::hidl_string&,
                                                     bool) override {
        return ::android::hardware::Void();
    }
};

int serve(const std::string& instance, const char* option) {
    bool quiet = option != nullptr && std::string(option) == "quiet";
    const char* traceFile = quiet ? nullptr : option;
    std::unique_ptr<platform::trace::ScopedRecording> recording;
    if (traceFile != nullptr) {
        recording = std::make_unique<platform::trace::ScopedRecording>(ATRACE_TAG_HAL);
    }
    signal(SIGTERM, onTerm);
    ::android::hardware::configureRpcThreadpool(2, true);
    ::android::sp<limits_test::TestLimits> limits = new limits_test::TestLimits(!quiet);
    ::android::sp<limits_test::TestLimits11> older = new limits_test::TestLimits11;
    if (limits->registerAsService(instance) != ::android::OK ||
        older->registerAsService(instance + "-1.1") != ::android::OK) {
        std::fprintf(stderr, "cannot register %s\n", instance.c_str());
        return 1;
    }
    ::android::hardware::joinRpcThreadpool();
    if (traceFile != nullptr) {
        std::ofstream out(traceFile);
        for (const auto& e : platform::trace::Events()) {
            if (e.kind == platform::trace::EventKind::kBegin) out << e.name << "\n";
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the test that started it
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "serve" && (argc == 3 || argc == 4)) {
        return serve(argv[2], argc == 4 ? argv[3] : nullptr);
    }
    if (mode == "notify" && argc == 3) {
        setenv("WV_SERVICE_DIR", argv[2], 1);
        bool told = limits_test::V1_2::ILimits::registerForNotifications("default",
                                                                           new Notification);
        return told ? 3 : 0;
    }
    std::fprintf(stderr, "usage: %s serve <instance> [quiet | <trace file>] | notify <socket dir>\n",
                 argv[0]);
    return 2;
}
