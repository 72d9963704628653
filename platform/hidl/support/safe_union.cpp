/*
 * Logs the active and the accessed discriminator of a union under the given tag, then aborts; the
 * casts give %llu the type it expects on every platform.
 */
#include "hidl/detail/safe_union.h"

#include <log/log.h>

namespace android {
namespace hardware {
namespace details {

void safeUnionBadAccess(const char* tag, uint64_t active, uint64_t accessed) {
    __android_log_assert(nullptr, tag,
                         "Bad safe_union access: safe_union has discriminator %llu but "
                         "discriminator %llu was accessed.",
                         static_cast<unsigned long long>(active),
                         static_cast<unsigned long long>(accessed));
}

}  // namespace details
}  // namespace hardware
}  // namespace android
