#pragma once

// android.hidl.base@1.0 types, part of the runtime with IBase.

#include <cstddef>
#include <cstdint>

namespace android {
namespace hidl {
namespace base {
namespace V1_0 {

struct DebugInfo {
    enum class Architecture : int32_t {
        UNKNOWN = 0,
        IS_64BIT = 1,
        IS_32BIT = 2,
    };

    int32_t pid;   // -1 when the process id may not be shared
    uint64_t ptr;  // address of the object when the build is debuggable, else 0
    Architecture arch;
};

static_assert(offsetof(DebugInfo, pid) == 0, "wrong offset");
static_assert(offsetof(DebugInfo, ptr) == 8, "wrong offset");
static_assert(offsetof(DebugInfo, arch) == 16, "wrong offset");
static_assert(sizeof(DebugInfo) == 24, "wrong size");
static_assert(alignof(DebugInfo) == 8, "wrong alignment");

}  // namespace V1_0
}  // namespace base
}  // namespace hidl
}  // namespace android
