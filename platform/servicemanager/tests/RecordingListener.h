#pragma once

// Test objects of the registry tests: a service with nothing to serve and a
// listener that records every notice.

#include <servicemanager/ServiceRegistry.h>
#include <transport/Object.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace transport::test {

class Service : public LocalObject {};

class RecordingListener : public RegistrationListener {
  public:
    void onRegistration(const std::string& name, bool preexisting) override {
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.emplace_back(name, preexisting);
    }
    std::vector<std::pair<std::string, bool>> snapshot() {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }
    size_t count() { return snapshot().size(); }

  private:
    std::mutex mutex_;
    std::vector<std::pair<std::string, bool>> seen_;
};

}  // namespace transport::test
