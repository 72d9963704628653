// The 24-byte table information entry: where a non-volatile table lives.
// It reaches storage as device id = partition type, partition GUID = its
// GUID, partition number = its table index.
#pragma once

#include "EfiTypes.h"

struct TableInfoEntry {
    uint32_t PartitionType;
    EFI_GUID PartitionGuid;
    uint32_t TableIndex;
};
static_assert(sizeof(TableInfoEntry) == 24, "table information entry is 24 bytes");
