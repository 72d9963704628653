#pragma once

// Support for generated safe unions: the element destructor used by their
// hidl_destructUnion(), the empty member type, and the fatal report of a read
// of a member that is not active.

#include <cstdint>

namespace android {
namespace hardware {

// The member type of a safe union that may hold nothing.
struct hidl_monostate {};
inline bool operator==(const hidl_monostate&, const hidl_monostate&) { return true; }
inline bool operator!=(const hidl_monostate&, const hidl_monostate&) { return false; }

namespace details {

template <typename T>
void destructElement(T* element) {
    if (element != nullptr) element->~T();
}

// Logs "Bad safe_union access: ..." under `tag` and ends the process.
[[noreturn]] void safeUnionBadAccess(const char* tag, uint64_t active, uint64_t accessed);

}  // namespace details
}  // namespace hardware
}  // namespace android
