#pragma once

// The service program's sequence: wait, create and initialise the service
// object, register it as "default" and serve on a pool of one thread (the
// caller's) until the pool ends. Returns the exit code.

#include <chrono>
#include <functional>

#include "DisplayOffload.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

struct ServiceOptions {
    std::chrono::milliseconds startDelay{2000};
    // Makes the service object; the default one uses the device's paths.
    std::function<::android::sp<DisplayOffload>()> create;
};

int RunDisplayOffloadService(const ServiceOptions& options = {});

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
