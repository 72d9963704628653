#pragma once

// What generated code calls besides the Parcel: the embedded-buffer routines
// of the runtime's types and the transport status (see the detail headers).

#include "hidl/HidlSupport.h"
#include "hidl/Status.h"
#include "hidl/detail/parcel_routines.h"
#include "hwbinder/Parcel.h"
