// The application object: operation 0 takes a request (one buffer in, one
// out), 2 opens a GP session, 3 looks up a registered object by identifier,
// 4 gives back the registered objects.
#pragma once

#include "fenn/FennObject.h"

FennObject AppObject();
