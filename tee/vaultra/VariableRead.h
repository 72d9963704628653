// The read side of the variable store: lookup over all tables, GetVariable,
// GetNextVariableName and QueryVariableInfo. After ExitBootServices only
// variables with run-time access are visible.
#pragma once

#include "EfiTypes.h"
#include "VariableTable.h"

// Caller kinds of FindVariable.
constexpr uint32_t kFindForRead = 1;
constexpr uint32_t kFindForSet = 2;

EFI_STATUS FindVariable(const CHAR16* name, const EFI_GUID* guid, uint32_t* attributes,
                        uint32_t* dataSize, void* data, VariableTableHandle** table,
                        uint32_t callerKind, void* metadata, uint32_t* metadataSize);
EFI_STATUS TzGetVariable(const CHAR16* name, const EFI_GUID* guid, uint32_t* attributes,
                         uint32_t* dataSize, void* data);
EFI_STATUS TzGetNextVariableName(uint32_t* nameSize, CHAR16* name, EFI_GUID* guid);
EFI_STATUS TzQueryVariableInfo(uint32_t attributes, uint64_t* maximumStorage,
                               uint64_t* remainingStorage, uint64_t* maximumVariableSize);

// Exported helpers.
VAULTRA_EXPORT EFI_STATUS CheckNullPresent(const CHAR16* name, uint32_t size);
VAULTRA_EXPORT uint8_t VarCheckUefiIsHexaDecimalDigitCharacter(CHAR16 character);
