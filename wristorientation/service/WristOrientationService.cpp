/*
 * Configures the RPC pool before registering the service object, then lends the calling thread to
 * that pool, so incoming calls are handled here and the lines after the join run once the pool
 * returns.
 */
#include "service/WristOrientationService.h"

#include <android-base/logging.h>
#include <hidl/HidlTransportSupport.h>

#include "WristOrientation.h"

namespace vendor::vantor_quorvel::wristorientation::V1_0::implementation {

int RunWristOrientationService() {
    sp<WristOrientation> service = new WristOrientation();
    ::android::hardware::configureRpcThreadpool(1, true /* callerWillJoin */);
    if (service->registerAsService("default") != ::android::OK) {
        LOG(ERROR) << "Error: Could not register service for wrist orientation HAL";
        return 1;
    }
    ::android::hardware::joinRpcThreadpool();
    service.clear();
    return 0;
}

}  // namespace vendor::vantor_quorvel::wristorientation::V1_0::implementation
