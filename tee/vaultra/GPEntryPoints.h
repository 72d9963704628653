// The application's GP entry points: it serves no GP sessions, so its entry
// points are the defaults, which answer errors.
#pragma once

#include <cstdint>

#include "fenn/FennObject.h"

constexpr uint32_t TEE_ERROR_NOT_SUPPORTED = 0xFFFF000A;

// Operation 0 opens a session: the parameter descriptor and value buffers
// in, memory objects in, the session object out.
FennObject CGPEntryPoints();
int32_t CGPEntryPoints_openSession(FennArg* args, uint32_t counts);
