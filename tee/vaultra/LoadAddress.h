// Where the application was loaded: the start of the image that holds its
// code, rounded down to a 4096-byte page.
#pragma once

#include <cstdint>

uint64_t ApplicationLoadAddress();
