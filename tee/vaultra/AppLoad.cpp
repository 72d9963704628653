#include "AppLoad.h"

#include "tvex/tvex.h"

uint8_t IsReloadedFlag = 0;

namespace {
constexpr uint32_t kLoadedFuse = 2;
constexpr uint32_t kFirstLoadLogMask = 25;
}  // namespace

void MarkAppLoaded() {
    uint8_t blown = 0;
    // Its answer is not used: a failed read leaves `blown` at 0.
    (void)tvex_is_sw_fuse_blown(kLoadedFuse, &blown, 1);
    if (blown != 0) {
        IsReloadedFlag = 1;
        return;
    }
    (void)tvex_blow_sw_fuse(kLoadedFuse);
    tvex_log_set_mask(kFirstLoadLogMask);
}

void AppLoadResetForTesting() { IsReloadedFlag = 0; }
