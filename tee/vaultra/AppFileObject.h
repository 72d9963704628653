// The application-file object: operation 0 (one object out) opens the
// application object; operation 1 (no arguments) shuts the application down.
#pragma once

#include "fenn/FennObject.h"

FennObject AppFileObject();
