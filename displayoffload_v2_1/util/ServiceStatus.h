#pragma once

// Results of the service's operations, with the values of the interface's
// `Status` so that the interface layer passes them through unchanged.

#include <cstdint>

namespace vendor::vantor_quorvel::displayoffload::implementation {

enum class ServiceStatus : uint32_t {
    SUCCESS = 0,
    INVALID_ARGUMENT = 1,
    FAILED = 4,
};

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
