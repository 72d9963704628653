#pragma once

// The limits that <cutils/properties.h> takes from the platform's C library:
// a property value holds at most PROP_VALUE_MAX - 1 bytes and its zero.

#define PROP_NAME_MAX 32
#define PROP_VALUE_MAX 92
