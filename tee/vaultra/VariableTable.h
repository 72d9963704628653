// "VAR2" variable tables: one contiguous image per attribute class, edited
// in place, mirrored to a storage partition for the non-volatile classes.
//
// Image: a 20-byte header, then one group per vendor GUID (size, GUID,
// entries), each entry: size, 8 reserved bytes, data size, name size, the
// UCS-2 name, the data at 18 + name size rounded up to 4, and 0, 8 or 40
// bytes of metadata after the data rounded up to 4. An entry's size is
// 20 + both sizes rounded up to 4 + the metadata.
#pragma once

#include "EfiTypes.h"
#include "StoragePartition.h"
#include "TableInfo.h"

constexpr uint32_t kVariableTableMagic = 0x32524156u;  // "VAR2"
constexpr uint32_t kVariableTableVersion = 0x00010002u;
constexpr uint32_t kVariableTableHeaderSize = 20;
constexpr uint32_t kVariableGroupHeadSize = 20;
constexpr uint32_t kVariableEntryHeadSize = 18;
constexpr uint32_t kVariableTableHandleCount = 16;

struct VariableTableHeader {
    uint32_t Magic;
    uint32_t Version;
    uint32_t Used;
    uint32_t Capacity;
    uint32_t AttributeClass;
};
static_assert(sizeof(VariableTableHeader) == 20, "table header is 20 bytes");

struct VariableTableHandle {
    uint8_t* Image;
    StorageHandle* Storage;  // null for a volatile table
    uint8_t* BufferEnd;
    uint8_t* CapacityEnd;
    uint8_t* UsedEnd;
    uint32_t InUse;
    uint32_t Volatile;
};

EFI_STATUS OpenTable(VariableTableHandle** handle, const TableInfoEntry* entry);
EFI_STATUS FormatTable(VariableTableHandle** handle, const TableInfoEntry* entry,
                       uint32_t isVolatile, uint32_t attributeClass, uint32_t size);
EFI_STATUS SyncTable(VariableTableHandle* handle);
EFI_STATUS GetTableStat(VariableTableHandle* handle, uint64_t* capacity, uint64_t* remaining,
                        uint64_t* maximumVariable);
EFI_STATUS GetTableSize(VariableTableHandle** handle, uint32_t* size);
EFI_STATUS GetVariableEx(VariableTableHandle* handle, const CHAR16* name, const EFI_GUID* guid,
                         uint32_t* dataSize, void* data, void* metadata, uint32_t* metadataSize);
EFI_STATUS SetVariableEx(VariableTableHandle* handle, const CHAR16* name, const EFI_GUID* guid,
                         uint32_t dataSize, const void* data, const void* metadata,
                         const uint32_t* metadataSize);
EFI_STATUS DeleteVariableEx(VariableTableHandle* handle, const CHAR16* name, const EFI_GUID* guid);
EFI_STATUS GetNextVariableNameEx(VariableTableHandle* handle, uint32_t* nameSize, CHAR16* name,
                                 EFI_GUID* guid);

// Calls `visit` with the data of every entry in image order; a false answer
// stops the walk. EFI_VOLUME_CORRUPTED when the used end is inconsistent.
EFI_STATUS ForEachVariableData(VariableTableHandle* handle,
                               bool (*visit)(const uint8_t* data, uint32_t size, void* context),
                               void* context);

// Gives a table, its image and its storage back; the slot becomes empty.
void ReleaseTable(VariableTableHandle** handle);

// Tests only: the state of a fresh load.
void VariableTableResetForTesting();
