// SetVariable: argument and attribute checks, authentication, policies, the
// secure-boot variable rules, routing by attribute class and the marking of
// non-volatile tables for synchronisation.
#pragma once

#include "EfiTypes.h"

constexpr uint32_t EFI_VARIABLE_AUTHENTICATED_WRITE_ACCESS = 0x10;

extern const EFI_GUID gEfiHardwareErrorVariableGuid;
extern const EFI_GUID gMemoryOverwriteControlDataGuid;

bool IsHwErrRecVariable(const CHAR16* name, const EFI_GUID* guid);
EFI_STATUS CheckParams(const CHAR16* name, const EFI_GUID* guid, uint32_t attributes,
                       uint32_t dataSize, const void* data, uint32_t* syncTableId,
                       uint32_t* reserved);
// `internal` is 1 when the application sets its own SetupMode variable.
EFI_STATUS TzSetVariable(const CHAR16* name, const EFI_GUID* guid, uint32_t attributes,
                         uint32_t dataSize, const void* data, uint32_t* syncTableId,
                         uint32_t* reserved, uint32_t internal);
