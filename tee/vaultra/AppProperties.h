// The property block the application gives the TEE at start.
#pragma once

#include "tvex/tabase.h"

// Built on first use: the bounds of the application's own code and data
// are known only once it is loaded.
const tabase_properties* AppProperties();
