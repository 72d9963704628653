/*
 * Packs three byte-sized format settings into one word and turns such a word back into printf
 * text, so both directions must agree on the bit positions.
 */
#include "NumberFormat.h"

namespace vendor::wlx::hardware::displayoffload::V2_0::implementation {

uint32_t NumberFormatWord(uint8_t width, uint8_t precision, uint8_t zeroPadDigits) {
    return uint32_t(width) | uint32_t(precision) << 8 | uint32_t(zeroPadDigits) << 16;
}

std::string getNumberFormat(uint32_t word) {
    const unsigned zeroPad = FormatZeroPadDigits(word);
    const unsigned width = FormatWidth(word);
    const unsigned precision = FormatPrecision(word);
    // Zero-pad digits win over width and precision: 0x030104 gives "%3d", not "%4.1f".
    if (zeroPad != 0) return "%" + std::to_string(zeroPad) + "d";
    if (width == 0 && precision == 0) return "";
    return "%" + std::to_string(width) + "." + std::to_string(precision) + "f";
}

}  // namespace vendor::wlx::hardware::displayoffload::V2_0::implementation
