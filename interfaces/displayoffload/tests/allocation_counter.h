#pragma once

// Counts the operator new calls of this program (every thread), so that a
// test or benchmark can see how many allocations one call makes.

#include <cstdint>

namespace wv_test {

uint64_t AllocationCount();

}  // namespace wv_test
