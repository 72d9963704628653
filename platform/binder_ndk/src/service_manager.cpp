// The service manager calls of the NDK over the transport's registry.

#include <android/binder_manager.h>
#include <servicemanager/ServiceRegistry.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "process.h"
#include "remote_binder.h"

namespace {

using android::sp;
using std::chrono::milliseconds;

// Both waits are bounded, so either lookup can still return null once its time is up.
constexpr milliseconds kGetServiceWait{5000};
constexpr milliseconds kWaitForServiceWait{60000};

// Returns a pointer that carries one strong reference owned by the caller, or null when there is
// no object.
AIBinder* handOut(const sp<transport::Object>& object) {
    sp<AIBinder> binder = binder_ndk::ABpBinder::forObject(object);
    if (binder == nullptr) return nullptr;
    // Taken before the local sp goes away, which could otherwise drop the last reference and leave
    // the returned pointer dangling.
    binder->incStrong(nullptr);
    return binder.get();
}

// Told when the awaited name is registered.
class Arrival : public transport::RegistrationListener {
  public:
    void onRegistration(const std::string&, bool) override {
        std::lock_guard<std::mutex> lock(mutex_);
        arrived_ = true;
        changed_.notify_all();
    }
    // The predicate covers a notice that came before the wait began as well as spurious wakeups.
    // False means the time ran out.
    bool wait(milliseconds bound) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, bound, [this] { return arrived_; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool arrived_ = false;
};

}  // namespace

binder_exception_t AServiceManager_addService(AIBinder* binder, const char* instance) {
    if (binder == nullptr || instance == nullptr) return EX_ILLEGAL_ARGUMENT;
    // Only a bad value and a denied permission keep a meaning of their own; other failures become
    // EX_TRANSACTION_FAILED.
    android::status_t status =
        transport::ServiceRegistry().add(instance, binder_ndk::transportObjectOf(binder));
    switch (status) {
        case android::OK:
            return EX_NONE;
        case android::BAD_VALUE:
            return EX_ILLEGAL_ARGUMENT;
        case android::PERMISSION_DENIED:
            return EX_SECURITY;
        default:
            return EX_TRANSACTION_FAILED;
    }
}

AIBinder* AServiceManager_checkService(const char* instance) {
    if (instance == nullptr) return nullptr;
    return handOut(transport::ServiceRegistry().check(instance));
}

AIBinder* AServiceManager_getService(const char* instance) {
    if (instance == nullptr) return nullptr;
    return handOut(transport::ServiceRegistry().get(instance, kGetServiceWait));
}

AIBinder* AServiceManager_waitForService(const char* instance) {
    if (instance == nullptr) return nullptr;
    transport::ServiceRegistry registry;
    // Notices arrive as incoming calls, so a process that serves none would wait in vain and uses
    // the blocking lookup instead.
    if (!binder_ndk::processServes()) return handOut(registry.get(instance, kWaitForServiceWait));
    sp<Arrival> arrival = new Arrival();
    // The first notice is the registration live now, if any. A manager that
    // takes no more listeners from this uid leaves looking as the only way.
    if (registry.registerForNotifications(instance, arrival) != android::OK) {
        return handOut(registry.get(instance, kWaitForServiceWait));
    }
    // The result can be ignored, as the check below finds the service or returns null either way.
    arrival->wait(kWaitForServiceWait);
    return handOut(registry.check(instance));
}
