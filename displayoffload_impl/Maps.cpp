/*
 * Translates codes, names and colours with plain functions that keep no state, so they can be
 * called in any order.
 */
#include "Maps.h"

#include <algorithm>

namespace vendor::wlx::hardware::displayoffload::V2_0::implementation {

// The value types are not in the order of the binding types: 1 gives 4, while 2 to 5 give 0 to 3.
// Unlisted types, 0 included, give 8.
uint8_t MapBindingType(uint16_t bindingType) {
    switch (bindingType) {
        case 1:
            return 4;
        case 2:
            return 0;
        case 3:
            return 1;
        case 4:
            return 2;
        case 5:
            return 3;
        case 6:
            return 6;
        case 7:
            return 5;
        case 8:
            return 7;
        default:
            return 8;
    }
}

OffloadStatus MapResult(int code) {
    switch (code) {
        case 1:
        case 5:
            return OffloadStatus::INVALID_ARGUMENT;
        case 2:
            return OffloadStatus::FAILED;
        case 4:
        case 7:
            return OffloadStatus::NO_MEMORY;
        default:
            return OffloadStatus::SUCCESS;
    }
}

uint32_t getUnaryType(uint8_t type) { return type <= 7 ? type : 8; }

// Types above 16 become 16, which leaves kBinaryNumberFormat at 15 intact.
uint32_t getBinaryType(uint8_t type) { return std::min<uint32_t>(type, 16); }

uint32_t getTernaryType(uint8_t type) { return type != 0 ? 1 : 0; }

const char* SystemElementName(uint32_t groupId) {
    switch (groupId) {
        case 0xFFFFFFFDu:
            return "pelk.alarm.ui";
        case 0xFFFFFFFEu:
            return "tilt.to.talk";
        case 0xFFFFFFFFu:
            return "dot.notification";
        default:
            return nullptr;
    }
}

uint32_t SwapRedBlue(uint32_t argb) {
    // Alpha and green stay in place while red and blue trade ends: 0xFF112233 becomes 0xFF332211.
    return (argb & 0xFF00FF00u) | ((argb & 0x00FF0000u) >> 16) | ((argb & 0x000000FFu) << 16);
}

}  // namespace vendor::wlx::hardware::displayoffload::V2_0::implementation
