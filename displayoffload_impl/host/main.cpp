// displayoffload-impl-host: serves the UI-offload implementation as display
// offload 2.0, the way the platform hosts an implementation library: one
// binder thread joined by main, the object constructed, init(), the wrist
// orientation callback registered, then the object registered and served.
//
//   displayoffload-impl-host [--instance NAME] [--wrist-registrations N]
//                            [--register-before-init]
//
// The options exist for tests and the demo: the instance name (default
// "default"), how many times the wrist callback is registered (default 1),
// and registering it before init() (the callback then drops every change).

#include <android-base/logging.h>
#include <hidl/HidlTransportSupport.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "DisplayOffload.h"

using vendor::wlx::hardware::displayoffload::V2_0::implementation::DisplayOffload;

int main(int argc, char** argv) {
    std::string instance = "default";
    int registrations = 1;
    bool registerBeforeInit = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--instance") == 0 && i + 1 < argc) {
            instance = argv[++i];
        } else if (std::strcmp(argv[i], "--wrist-registrations") == 0 && i + 1 < argc) {
            registrations = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--register-before-init") == 0) {
            registerBeforeInit = true;
        } else {
            LOG(ERROR) << "Unknown argument: " << argv[i];
            return 2;
        }
    }

    ::android::hardware::configureRpcThreadpool(1, true /* callerWillJoin */);
    ::android::sp<DisplayOffload> service = new DisplayOffload();
    if (registerBeforeInit) {
        for (int i = 0; i < registrations; ++i) service->register_for_wrist_callback();
        service->init();
    } else {
        service->init();
        for (int i = 0; i < registrations; ++i) service->register_for_wrist_callback();
    }
    if (service->registerAsService(instance) != ::android::OK) {
        LOG(ERROR) << "Could not register display offload 2.0 instance " << instance;
        return 1;
    }
    ::android::hardware::joinRpcThreadpool();
    service.clear();
    return 0;
}
