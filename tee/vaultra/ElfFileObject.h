// The application's entry object, which the TEE finds by name: operation 0
// (two objects in: the TEE environment and the application's memory space;
// one object out) brings the application up and hands out the
// application-file object.
#pragma once

#include <cstdint>

#include "EfiTypes.h"
#include "fenn/FennObject.h"

VAULTRA_EXPORT int32_t CElfFile_invoke(void* context, uint32_t operation, FennArg* args,
                                       uint32_t counts);

// The TEE environment, retained for the life of the load.
extern FennObject gTeeEnvironment;
// Gives back the environment.
void ReleaseTeeEnvironment();
