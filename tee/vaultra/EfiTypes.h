// EFI types and status codes the application answers with.
#pragma once

#include <cstddef>
#include <cstdint>

using EFI_STATUS = uint32_t;
using CHAR16 = uint16_t;

struct EFI_GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
static_assert(sizeof(EFI_GUID) == 16, "EFI_GUID is 16 bytes");

constexpr EFI_STATUS EFI_SUCCESS = 0x00000000;
constexpr EFI_STATUS EFI_INVALID_PARAMETER = 0x80000002;
constexpr EFI_STATUS EFI_UNSUPPORTED = 0x80000003;
constexpr EFI_STATUS EFI_BUFFER_TOO_SMALL = 0x80000005;
constexpr EFI_STATUS EFI_NOT_READY = 0x80000006;
constexpr EFI_STATUS EFI_DEVICE_ERROR = 0x80000007;
constexpr EFI_STATUS EFI_WRITE_PROTECTED = 0x80000008;
constexpr EFI_STATUS EFI_OUT_OF_RESOURCES = 0x80000009;
constexpr EFI_STATUS EFI_VOLUME_CORRUPTED = 0x8000000A;
constexpr EFI_STATUS EFI_NOT_FOUND = 0x8000000E;
constexpr EFI_STATUS EFI_ALREADY_STARTED = 0x80000014;
constexpr EFI_STATUS EFI_ABORTED = 0x80000015;
constexpr EFI_STATUS EFI_INCOMPATIBLE_VERSION = 0x80000019;
constexpr EFI_STATUS EFI_SECURITY_VIOLATION = 0x8000001A;

// UEFI variable attribute bits.
constexpr uint32_t EFI_VARIABLE_NON_VOLATILE = 0x1;
constexpr uint32_t EFI_VARIABLE_BOOTSERVICE_ACCESS = 0x2;
constexpr uint32_t EFI_VARIABLE_RUNTIME_ACCESS = 0x4;
constexpr uint32_t EFI_VARIABLE_HARDWARE_ERROR_RECORD = 0x8;
constexpr uint32_t EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS = 0x20;
constexpr uint32_t EFI_VARIABLE_APPEND_WRITE = 0x40;

// Symbols the TEE or the normal world reaches by name.
#define VAULTRA_EXPORT extern "C" __attribute__((visibility("default")))
