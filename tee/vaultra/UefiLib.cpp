#include "UefiLib.h"

#include <cstring>

size_t StrnLenS(const CHAR16* string, size_t maximum) {
    if (string == nullptr || maximum == 0) return 0;
    size_t n = 0;
    while (n < maximum && string[n] != 0) ++n;
    return n;
}

size_t StrnSizeS(const CHAR16* string, size_t maximum) {
    if (string == nullptr) return 0;
    if (maximum == 0) return 2;
    return (StrnLenS(string, maximum) + 1) * sizeof(CHAR16);
}

size_t StrLen(const CHAR16* string) {
    size_t n = 0;
    while (string[n] != 0) ++n;
    return n;
}

size_t StrSize(const CHAR16* string) { return (StrLen(string) + 1) * sizeof(CHAR16); }

int StrCmp(const CHAR16* first, const CHAR16* second) {
    while (*first != 0 && *first == *second) {
        ++first;
        ++second;
    }
    return static_cast<int>(*first) - static_cast<int>(*second);
}

int StrnCmp(const CHAR16* first, const CHAR16* second, size_t length) {
    if (length == 0) return 0;
    while (*first != 0 && *first == *second && length > 1) {
        ++first;
        ++second;
        --length;
    }
    return static_cast<int>(*first) - static_cast<int>(*second);
}

EFI_GUID* CopyGuid(EFI_GUID* destination, const EFI_GUID* source) {
    memmove(destination, source, sizeof(EFI_GUID));
    return destination;
}

bool CompareGuid(const EFI_GUID* first, const EFI_GUID* second) {
    return memcmp(first, second, sizeof(EFI_GUID)) == 0;
}

void* CopyMem(void* destination, const void* source, size_t length) {
    if (length != 0) memmove(destination, source, length);
    return destination;
}

void* SetMem(void* buffer, size_t length, uint8_t value) {
    if (length != 0) memset(buffer, value, length);
    return buffer;
}

int CompareMem(const void* first, const void* second, size_t length) {
    return length == 0 ? 0 : memcmp(first, second, length);
}

bool IsZeroBuffer(const void* buffer, size_t length) {
    const auto* p = static_cast<const uint8_t*>(buffer);
    for (size_t i = 0; i < length; ++i) {
        if (p[i] != 0) return false;
    }
    return true;
}
