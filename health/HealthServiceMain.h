#pragma once

// The health service program's steps: the device's configuration record, the
// service object over it, and the normal mode around the health loop.

#include <healthd/healthd.h>

#include <memory>

#include "HealthImpl.h"

namespace aidl::android::hardware::health::implementation {

// A record filled with its defaults and the device's overrides (fast poll
// 120 s, no slow poll, boot minimum 11 %), after the closed library's start
// calls.
std::unique_ptr<struct healthd_config> MakeDeviceHealthdConfig();
// The service "default" over `config`; its battery monitor is initialised.
std::shared_ptr<HealthImpl> MakeHealthService(std::unique_ptr<struct healthd_config> config);
// Serves the interface around the health loop; 2 when the loop cannot
// start, 3 when it ends.
int RunNormalMode(const std::shared_ptr<HealthImpl>& service);

// The program: the mode `argv` selects, and its result as the exit status.
int HealthServiceMain(int argc, char** argv);

}  // namespace aidl::android::hardware::health::implementation
