#pragma once

// Client of the generic service registry kept by the servicemanager program.
// Names are opaque strings; the HIDL and NDK runtimes build their naming on
// top (for instance "<descriptor>/<instance>").

#include <transport/Message.h>
#include <transport/Object.h>

#include <chrono>
#include <string>
#include <vector>

namespace transport {

// Told (oneway, on a pool thread) when a service is registered under a
// watched name; `preexisting` for the registration live when watching began.
class RegistrationListener : public LocalObject {
  public:
    virtual void onRegistration(const std::string& name, bool preexisting) = 0;

  protected:
    status_t onTransact(uint32_t code, Message& data, Message* reply, uint32_t flags) override;
};

class ServiceRegistry {
  public:
    // Talks to the service manager of ProcessState::socketDirectory().
    ServiceRegistry();
    // Talks to the given registry object (tests, or a manager found otherwise).
    explicit ServiceRegistry(sp<Object> manager);

    // Registers `service` under `name`. PERMISSION_DENIED when a live
    // registration of another uid holds the name; BAD_VALUE for an empty or
    // too long name or a null service; DEAD_OBJECT without a manager or when
    // the service's process is gone; NO_MEMORY past the names one uid may hold.
    status_t add(const std::string& name, const sp<Object>& service);
    // Waits up to `wait` for the service to be registered; null when it is
    // not there in time (or no manager answers in time).
    sp<Object> get(const std::string& name, std::chrono::milliseconds wait);
    // Looks once, without waiting.
    sp<Object> check(const std::string& name);
    // Names of the live registrations, sorted, or the error of asking.
    status_t list(std::vector<std::string>* names);
    // The same, empty when asking failed.
    std::vector<std::string> list();
    // Reports registrations under `name` to `listener`, starting with the
    // current one if any. The listener's process needs a running pool.
    // Registering the same listener for a name again changes nothing.
    // DEAD_OBJECT when the listener's process is gone; NO_MEMORY past the
    // listeners one uid may hold.
    status_t registerForNotifications(const std::string& name,
                                      const sp<RegistrationListener>& listener);

  private:
    sp<Object> manager();
    sp<Object> manager_;  // fixed manager, or null to use the context object
};

}  // namespace transport
