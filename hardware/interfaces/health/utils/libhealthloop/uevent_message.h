#pragma once

// The walk over one received uevent message: its zero-separated strings.

#include <cstddef>

namespace android::hardware::health {

// The longest message the loop reads; one this long or longer is dropped.
inline constexpr size_t kUeventMsgLen = 2048;

// True when one of the strings of `msg` (its first `len` bytes) is exactly
// "SUBSYSTEM=power_supply". `msg` holds `len` + 2 bytes: the last two become
// zeros, so a message that ends without one still ends.
bool IsPowerSupplyUevent(char* msg, size_t len);

}  // namespace android::hardware::health
