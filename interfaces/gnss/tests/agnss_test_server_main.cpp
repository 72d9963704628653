// A server of both assisted-GNSS interfaces, run by the tests as its own
// process:
//   gnss_agnss_test_server <name>
// registers an IWlxAGnss as <name> and an IWlxAGnssCallback as <name>-callback.
// The IWlxAGnss answers as RecordingAGnss does, with two additions: a
// callback it is given is called back at once with the record
// V4{1,-2,3,167772161,m}, m -1 when the callback's binder arrived VINTF-marked
// and 0 otherwise; dataConnFailedExt(C2K) fails with the service-specific
// error 7 "no data connection". SIGTERM ends it.

#include <android/binder_manager.h>
#include <android/binder_process.h>
#include <signal.h>
#include <stdio.h>
#include <transport/ProcessState.h>

#include <string>

#include "agnss_testing.h"

namespace {

void onTerm(int) { transport::ProcessState::self()->shutdown(); }

class Server : public gnss_test::RecordingAGnss {
  public:
    ndk::ScopedAStatus dataConnFailedExt(gnss_test::WlxAGnssType type, bool* result) override {
        if (type == gnss_test::WlxAGnssType::C2K) {
            return ndk::ScopedAStatus::fromServiceSpecificErrorWithMessage(7, "no data connection");
        }
        return RecordingAGnss::dataConnFailedExt(type, result);
    }
    ndk::ScopedAStatus setCallbackExt(
        const std::shared_ptr<gnss_test::IWlxAGnssCallback>& callback) override {
        RecordingAGnss::setCallbackExt(callback);
        if (callback == nullptr) return ndk::ScopedAStatus::ok();
        const bool vintf = binder_ndk::testing::isVintfStable(callback->asBinder().get());
        return callback->locAidlAgnssStatusIpV4Cb(
            gnss_test::WlxAGnssStatusIpV4{1, -2, 3, 0x0a000001, int8_t(vintf ? -1 : 0)});
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s <name>\n", argv[0]);
        return 2;
    }
    signal(SIGTERM, onTerm);
    const std::string name = argv[1];
    auto gnss = ndk::SharedRefBase::make<Server>();
    auto callback = ndk::SharedRefBase::make<gnss_test::RecordingCallback>();
    ABinderProcess_setThreadPoolMaxThreadCount(3);
    if (AServiceManager_addService(gnss->asBinder().get(), name.c_str()) != EX_NONE ||
        AServiceManager_addService(callback->asBinder().get(), (name + "-callback").c_str()) !=
            EX_NONE) {
        fprintf(stderr, "could not register %s\n", name.c_str());
        return 1;
    }
    ABinderProcess_startThreadPool();
    ABinderProcess_joinThreadPool();
    return 0;
}
