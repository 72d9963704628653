#include "service/DisplayOffloadService.h"

#include <android-base/logging.h>
#include <hidl/HidlTransportSupport.h>
#include <signal.h>

#include <thread>

namespace vendor::vantor_quorvel::displayoffload::implementation {

int RunDisplayOffloadService(const ServiceOptions& options) {
    // A client that closes its side-channel end must not end the service.
    signal(SIGPIPE, SIG_IGN);

    LOG(INFO) << "Waiting " << options.startDelay.count() << "ms before starting service...";
    std::this_thread::sleep_for(options.startDelay);

    ::android::sp<DisplayOffload> service =
        options.create ? options.create() : ::android::sp<DisplayOffload>(new DisplayOffload());
    if (service->Initialize() != Status::SUCCESS) {
        LOG(ERROR) << "Could not initialize DisplayOffload HAL. Exiting...";
        service.clear();
        return 1;
    }

    LOG(INFO) << "Configure rpc thread pool.";
    ::android::hardware::configureRpcThreadpool(1, true /* callerWillJoin */);
    if (service->registerAsService("default") != ::android::OK) {
        LOG(ERROR) << "Could not register service for DisplayOffload HAL.";
        service.clear();
        return 1;
    }

    // The runtime drops every reference it holds when the pool returns, so
    // clearing ours runs the destructor (which sets the mux back to 1).
    ::android::hardware::joinRpcThreadpool();
    service.clear();
    LOG(INFO) << "DisplayOffload HAL stopped gracefully.";
    return 0;
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
