#pragma once

// One registered client's death link: the cookie the binder runtime hands
// back when the client dies or the link goes away. It refers weakly to the
// service and to the client, so it keeps neither alive.

#include <aidl/android/hardware/health/IHealthInfoCallback.h>
#include <android/binder_ibinder.h>

#include <memory>

namespace aidl::android::hardware::health {

class Health;

class LinkedCallback {
  public:
    // The death recipient's handlers: a client died (it is unregistered), and
    // a link went away (its record is freed, once).
    static void OnCallbackDied(void* cookie);
    static void OnCallbackUnlinked(void* cookie);

    // Fills the references to the service and the client.
    void Bind(const std::shared_ptr<Health>& service,
              const std::shared_ptr<IHealthInfoCallback>& callback);

  private:
    std::weak_ptr<Health> service_;
    std::weak_ptr<IHealthInfoCallback> callback_;
};

}  // namespace aidl::android::hardware::health
