#pragma once

// Number formats: the word kept as a format's data source value, and the
// printf-style text the library shows numbers with.

#include <cstdint>
#include <string>

namespace vendor::wlx::hardware::displayoffload::V2_0::implementation {

// Width in bits 0-7, precision in bits 8-15, zero-pad digits in bits 16-23.
uint32_t NumberFormatWord(uint8_t width, uint8_t precision, uint8_t zeroPadDigits);

// "%<z>d" with zero-pad digits z, "" without width and precision, else "%<w>.<p>f".
std::string getNumberFormat(uint32_t word);

inline uint8_t FormatZeroPadDigits(uint32_t word) { return (word >> 16) & 0xFF; }
inline uint8_t FormatWidth(uint32_t word) { return word & 0xFF; }
inline uint8_t FormatPrecision(uint32_t word) { return (word >> 8) & 0xFF; }

}  // namespace vendor::wlx::hardware::displayoffload::V2_0::implementation
