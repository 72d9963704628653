// Passes wrist orientation reports from a binder service on to the UI-offload library.
// register_for_wrist_callback() looks the service up and hands it a new callback object holding
// the manager pointer of that moment. Each later report is logged, mapped to 0-3 and given to the
// library; one that finds no manager or no interface object ends after its log line.
#define LOG_TAG "FastpaneHAL"

#include "WristOrientationCallback.h"

#include <log/log.h>
#include <vendor/vantor_quorvel/wristorientation/1.0/IWristOrientation.h>

#include "DisplayOffload.h"

namespace vendor::wlx::hardware::displayoffload::V2_0::implementation {

uint8_t ForwardedOrientation(wrist::Orientation orientation) {
    const uint8_t value = static_cast<uint8_t>(orientation);
    return value >= 1 && value <= 3 ? value : 0;
}

// Runs on the binder thread that delivers it; the library's interface object
// may be called beside the host's interface calls (it is thread-safe).
::android::hardware::Return<void> WritstOrientation_cb::onOrientationChange(
    wrist::Orientation orientation) {
    ALOGE("%s : Recieved the onOrientationChange callback %d \n", "onOrientationChange",
          static_cast<int>(orientation));
    // The manager is fixed at construction, but its interface object is read on every report, so
    // it may appear or go away between two reports.
    if (manager != nullptr && manager->interface != nullptr) {
        manager->interface->setOrientation(ForwardedOrientation(orientation));
    }
    return {};
}

void DisplayOffload::register_for_wrist_callback() {
    ALOGE("%s : I am going to get service\n", "register_for_wrist_callback");
    ::android::sp<wrist::IWristOrientation> service =
        wrist::IWristOrientation::getService("default");
    // Without the service nothing is registered, and the caller gets no sign of it beyond the
    // absent log line.
    if (service == nullptr) return;
    ALOGE("%s : I got the service\n", "register_for_wrist_callback");
    ::android::sp<WritstOrientation_cb> callback = new WritstOrientation_cb(manager);
    if (service->registerCallback(callback).isOk()) {
        ALOGE("%s : Callbacks are registered succesfully \n", "register_for_wrist_callback");
    }
}

}  // namespace vendor::wlx::hardware::displayoffload::V2_0::implementation
