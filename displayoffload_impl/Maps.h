#pragma once

// How the client's codes become the UI-offload library's, and the library's
// answers become the interface status.

#include <vendor/vantor_quorvel/displayoffload/2.0/types.h>

#include <cstdint>

namespace vendor::wlx::hardware::displayoffload::V2_0::implementation {

using OffloadStatus = ::vendor::vantor_quorvel::displayoffload::V2_0::Status;

// BindingType to the library's value type.
uint8_t MapBindingType(uint16_t bindingType);

// An add operation's library answer to the interface status.
OffloadStatus MapResult(int code);

// Operators of operation nodes.
uint32_t getUnaryType(uint8_t type);
uint32_t getBinaryType(uint8_t type);
uint32_t getTernaryType(uint8_t type);
inline constexpr uint8_t kUnaryMeasureWidth = 1;
inline constexpr uint8_t kUnaryMeasureHeight = 2;
// A binary node whose left operand is a number format and right the value.
inline constexpr uint32_t kBinaryNumberFormat = 15;

// Name of a system element's translation group, null for ordinary groups.
const char* SystemElementName(uint32_t groupId);

// 0xAARRGGBB to the library's 0xAABBGGRR.
uint32_t SwapRedBlue(uint32_t argb);

}  // namespace vendor::wlx::hardware::displayoffload::V2_0::implementation
