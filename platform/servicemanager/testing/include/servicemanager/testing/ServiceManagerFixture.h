#pragma once

// Test helper: a private socket directory with its own servicemanager
// program. Sets WV_SERVICE_DIR in this process (so child processes inherit
// it). Create it before the first transport use of the process: the socket
// directory is read once per process.

#include <sys/types.h>

#include <string>

namespace transport::testing {

class ServiceManagerFixture {
  public:
    ServiceManagerFixture();
    ~ServiceManagerFixture();
    ServiceManagerFixture(const ServiceManagerFixture&) = delete;
    ServiceManagerFixture& operator=(const ServiceManagerFixture&) = delete;

    // True when the manager is up and accepting connections.
    bool ok() const { return managerPid_ > 0; }
    const std::string& directory() const { return directory_; }
    pid_t managerPid() const { return managerPid_; }

    // Path of the servicemanager program.
    static const char* programPath();

  private:
    std::string directory_;
    pid_t managerPid_ = -1;
};

}  // namespace transport::testing
