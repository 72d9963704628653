#include "LoadAddress.h"

#include <dlfcn.h>

namespace {
constexpr uint64_t kPageMask = ~static_cast<uint64_t>(4095);
}  // namespace

uint64_t ApplicationLoadAddress() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&ApplicationLoadAddress), &info) == 0) return 0;
    return reinterpret_cast<uintptr_t>(info.dli_fbase) & kPageMask;
}
