// TEE log levels of the application's framework glue.
#pragma once

#include <cstdint>

// Failures while the entry object brings the application up.
constexpr uint32_t kStartUpLogLevel = 8;
// Failures of the object list, sessions and parameter conversion.
constexpr uint32_t kFrameworkLogLevel = 16;
