#include "health-impl/LinkedCallback.h"

#include <android-base/logging.h>

#include "health-impl/Health.h"

namespace aidl::android::hardware::health {

void LinkedCallback::Bind(const std::shared_ptr<Health>& service,
                          const std::shared_ptr<IHealthInfoCallback>& callback) {
    service_ = service;
    callback_ = callback;
}

void LinkedCallback::OnCallbackDied(void* cookie) {
    auto* linked = static_cast<LinkedCallback*>(cookie);
    // Unregistered already (another link of the same client took it out).
    std::shared_ptr<IHealthInfoCallback> callback = linked->callback_.lock();
    if (callback == nullptr) return;
    // The service lives as long as the process.
    std::shared_ptr<Health> service = linked->service_.lock();
    CHECK(service);
    (void)service->unregisterCallback(callback);
}

void LinkedCallback::OnCallbackUnlinked(void* cookie) {
    delete static_cast<LinkedCallback*>(cookie);
}

}  // namespace aidl::android::hardware::health
