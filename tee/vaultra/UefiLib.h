// UCS-2 string, GUID and memory helpers shared by the whole application,
// with the usual UEFI meanings. Sizes are in bytes, lengths in 16-bit units.
#pragma once

#include "EfiTypes.h"

// Units before the terminator, at most `maximum`; 0 for null or maximum 0.
size_t StrnLenS(const CHAR16* string, size_t maximum);
// (StrnLenS + 1) * 2; 0 for a null string, 2 for maximum 0.
size_t StrnSizeS(const CHAR16* string, size_t maximum);
// Size with the terminator (2 for an empty string); length without it.
size_t StrSize(const CHAR16* string);
size_t StrLen(const CHAR16* string);
// Difference of the first differing units (0 when equal).
int StrCmp(const CHAR16* first, const CHAR16* second);
int StrnCmp(const CHAR16* first, const CHAR16* second, size_t length);

EFI_GUID* CopyGuid(EFI_GUID* destination, const EFI_GUID* source);
bool CompareGuid(const EFI_GUID* first, const EFI_GUID* second);

// Overlap-safe copy.
void* CopyMem(void* destination, const void* source, size_t length);
void* SetMem(void* buffer, size_t length, uint8_t value);
// Difference of the first differing bytes (0 when equal).
int CompareMem(const void* first, const void* second, size_t length);
bool IsZeroBuffer(const void* buffer, size_t length);

inline uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
inline uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline void WriteU32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
inline void WriteU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline uint64_t AlignUp4(uint64_t value) { return (value + 3) & ~static_cast<uint64_t>(3); }
