#include "VariableRead.h"

#include "LogRing.h"
#include "UefiLib.h"
#include "VariableState.h"

namespace {

struct TableProbe {
    uint32_t id;
    bool bootServiceOnly;
};

// Every lookup and enumeration asks the tables in this order.
constexpr TableProbe kTableOrder[] = {
    {kTableRtNvS, false},  {kTableBsNvNs, true}, {kTableBsVNs, true},
    {kTableRtNvNs, false}, {kTableRtVNs, false}, {kTableRtNvNsHr, false},
};

bool TableInUse(uint32_t id) { return id != kTableRtNvNsHr || gTableCount >= kTableCountWithHwErr; }

EFI_STATUS NotFound(uint32_t* attributes, VariableTableHandle** table) {
    if (attributes != nullptr) *attributes = 0;
    if (table != nullptr) *table = nullptr;
    VAULTRA_LOG_STATUS(EFI_NOT_FOUND);
    return EFI_NOT_FOUND;
}

}  // namespace

EFI_STATUS FindVariable(const CHAR16* name, const EFI_GUID* guid, uint32_t* attributes,
                        uint32_t* dataSize, void* data, VariableTableHandle** table,
                        uint32_t callerKind, void* metadata, uint32_t* metadataSize) {
    if (name == nullptr || guid == nullptr || dataSize == nullptr) return EFI_INVALID_PARAMETER;
    for (const TableProbe& probe : kTableOrder) {
        if (!TableInUse(probe.id)) continue;
        VariableTableHandle* handle = gVariableTables[probe.id];
        bool hidden = probe.bootServiceOnly && gExitBootServices != 0;
        uint32_t size = hidden ? 0 : *dataSize;
        EFI_STATUS status =
            hidden ? GetVariableEx(handle, name, guid, &size, nullptr, nullptr, nullptr)
                   : GetVariableEx(handle, name, guid, &size, data, metadata, metadataSize);
        if (status != EFI_SUCCESS && status != EFI_BUFFER_TOO_SMALL) continue;
        if (hidden) {
            // Boot-service variables are gone for readers; SetVariable must
            // still see them to refuse the write.
            if (callerKind != kFindForSet) return NotFound(attributes, table);
            status = EFI_BUFFER_TOO_SMALL;
        }
        if (attributes != nullptr) *attributes = TableAttributeClass(probe.id);
        *dataSize = size;
        if (table != nullptr) *table = handle;
        if (status == EFI_BUFFER_TOO_SMALL) VAULTRA_LOG_STATUS(status);
        return status;
    }
    return NotFound(attributes, table);
}

EFI_STATUS TzGetVariable(const CHAR16* name, const EFI_GUID* guid, uint32_t* attributes,
                         uint32_t* dataSize, void* data) {
    return FindVariable(name, guid, attributes, dataSize, data, nullptr, kFindForRead, nullptr,
                        nullptr);
}

EFI_STATUS TzGetNextVariableName(uint32_t* nameSize, CHAR16* name, EFI_GUID* guid) {
    if (nameSize == nullptr || name == nullptr || guid == nullptr) return EFI_INVALID_PARAMETER;
    uint32_t capacity = *nameSize;
    if (capacity < 2 || (capacity & 1) != 0 || StrnLenS(name, capacity / 2) == capacity / 2) {
        return EFI_INVALID_PARAMETER;
    }
    for (const TableProbe& probe : kTableOrder) {
        if (!TableInUse(probe.id)) continue;
        if (probe.bootServiceOnly && gExitBootServices != 0) continue;
        uint32_t size = capacity;
        EFI_STATUS status = GetNextVariableNameEx(gVariableTables[probe.id], &size, name, guid);
        if (status == EFI_NOT_FOUND) continue;
        VAULTRA_LOG_STATUS(status);
        *nameSize = size;
        return status;
    }
    *nameSize = capacity;
    return EFI_NOT_FOUND;
}

EFI_STATUS TzQueryVariableInfo(uint32_t attributes, uint64_t* maximumStorage,
                               uint64_t* remainingStorage, uint64_t* maximumVariableSize) {
    bool hwErrTable = gTableCount >= kTableCountWithHwErr;
    if ((attributes & EFI_VARIABLE_HARDWARE_ERROR_RECORD) != 0 && !hwErrTable) {
        return EFI_UNSUPPORTED;
    }
    if ((attributes & EFI_VARIABLE_RUNTIME_ACCESS) != 0 &&
        (attributes & EFI_VARIABLE_BOOTSERVICE_ACCESS) == 0) {
        return EFI_INVALID_PARAMETER;
    }
    if (gExitBootServices != 0 && (attributes & EFI_VARIABLE_RUNTIME_ACCESS) == 0) {
        return EFI_INVALID_PARAMETER;
    }
    uint32_t attributeClass = attributes & ~EFI_VARIABLE_APPEND_WRITE;
    for (const TableProbe& probe : kTableOrder) {
        if (TableInUse(probe.id) && TableAttributeClass(probe.id) == attributeClass) {
            return GetTableStat(gVariableTables[probe.id], maximumStorage, remainingStorage,
                                maximumVariableSize);
        }
    }
    return EFI_INVALID_PARAMETER;
}

VAULTRA_EXPORT EFI_STATUS CheckNullPresent(const CHAR16* name, uint32_t size) {
    if (name == nullptr || size <= 1 || (size & 1) != 0) return EFI_INVALID_PARAMETER;
    return StrnLenS(name, size / 2) < size / 2 ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

VAULTRA_EXPORT uint8_t VarCheckUefiIsHexaDecimalDigitCharacter(CHAR16 character) {
    return (character >= '0' && character <= '9') || (character >= 'A' && character <= 'F');
}
