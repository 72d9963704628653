#include "VariableTable.h"

#include <cstring>

#include "UefiLib.h"

namespace {

VariableTableHandle gTableHandles[kVariableTableHandleCount];

uint32_t TableUsed(const uint8_t* image) { return ReadU32(image + 8); }
uint32_t TableCapacity(const uint8_t* image) { return ReadU32(image + 12); }

EFI_STATUS Corrupted(uint32_t detail) {
    gStorageDetail = detail;
    return EFI_VOLUME_CORRUPTED;
}

// Walks groups and entries up to the used end: every size non-zero and
// inside its container. At open and format (`strict`) it also requires
// every size to bound what readers later touch: groups and entries of at
// least 20 bytes, room for the name and data, and an even, terminated name
// of at least one unit.
EFI_STATUS WalkImage(const uint8_t* image, uint32_t used, bool strict) {
    const uint32_t minimum = strict ? 20 : 1;
    uint32_t at = kVariableTableHeaderSize;
    while (at < used) {
        if (used - at < kVariableGroupHeadSize) return Corrupted(kDetailBadImage);
        uint32_t groupSize = ReadU32(image + at);
        if (groupSize < (strict ? kVariableGroupHeadSize : 1) || groupSize > used - at) {
            return Corrupted(kDetailBadImage);
        }
        uint32_t groupEnd = at + groupSize;
        uint32_t entry = at + kVariableGroupHeadSize;
        while (entry < groupEnd) {
            const uint8_t* e = image + entry;
            uint32_t room = groupEnd - entry;
            if (room < (strict ? 20u : 4u)) return Corrupted(kDetailBadImage);
            uint32_t entrySize = ReadU32(e);
            if (entrySize < minimum || entrySize > room) return Corrupted(kDetailBadImage);
            if (strict) {
                uint32_t dataSize = ReadU32(e + 12);
                uint16_t nameSize = ReadU16(e + 16);
                if (nameSize < 2 || (nameSize & 1) != 0 ||
                    20 + AlignUp4(nameSize) + AlignUp4(dataSize) > entrySize ||
                    ReadU16(e + kVariableEntryHeadSize + nameSize - 2) != 0) {
                    return Corrupted(kDetailBadImage);
                }
            }
            entry += entrySize;
        }
        at = groupEnd;
    }
    return EFI_SUCCESS;
}

EFI_STATUS ValidateImage(const uint8_t* image, uint32_t bufferSize) {
    if (IsZeroBuffer(image, kVariableTableHeaderSize)) return Corrupted(kDetailBlankImage);
    uint32_t used = TableUsed(image);
    uint32_t capacity = TableCapacity(image);
    if (ReadU32(image) != kVariableTableMagic || capacity > bufferSize || used > capacity ||
        used < kVariableTableHeaderSize || ReadU32(image + 4) >= 0x00010003u) {
        return Corrupted(kDetailBadImage);
    }
    return WalkImage(image, used, true);
}

VariableTableHandle* TakeHandle() {
    for (auto& h : gTableHandles) {
        if (h.InUse == 0) return &h;
    }
    return nullptr;
}

bool UsedEndConsistent(const VariableTableHandle* h) {
    return h->UsedEnd == h->Image + TableUsed(h->Image);
}

uint8_t* FindGroup(const VariableTableHandle* h, const EFI_GUID* guid) {
    uint8_t* at = h->Image + kVariableTableHeaderSize;
    while (at < h->UsedEnd && h->UsedEnd - at >= kVariableGroupHeadSize) {
        uint32_t size = ReadU32(at);
        if (size == 0 || size > static_cast<size_t>(h->UsedEnd - at)) break;
        if (CompareMem(at + 4, guid, sizeof(EFI_GUID)) == 0) return at;
        at += size;
    }
    return nullptr;
}

uint8_t* GroupEnd(uint8_t* group) { return group + ReadU32(group); }

uint8_t* FirstEntry(uint8_t* group) {
    uint8_t* e = group + kVariableGroupHeadSize;
    uint8_t* end = GroupEnd(group);
    return (end - e >= 20 && ReadU32(e) != 0) ? e : nullptr;
}

uint8_t* NextEntry(uint8_t* group, uint8_t* entry) {
    uint8_t* next = entry + ReadU32(entry);
    uint8_t* end = GroupEnd(group);
    return (next < end && end - next >= 20 && ReadU32(next) != 0) ? next : nullptr;
}

// The entry of a name in a group. Names of one size often share a prefix
// (Boot0001, Boot0002): their last two characters are compared first.
uint8_t* FindEntry(uint8_t* group, const CHAR16* name, size_t nameSize) {
    uint8_t* e = group + kVariableGroupHeadSize;
    uint8_t* const end = GroupEnd(group);
    uint32_t tail = 0;
    const size_t tailAt = nameSize >= 6 ? nameSize - 6 : 0;
    if (nameSize >= 6) memcpy(&tail, reinterpret_cast<const uint8_t*>(name) + tailAt, 4);
    while (end - e >= 20) {
        uint32_t size = ReadU32(e);
        if (size == 0) break;
        if (ReadU16(e + 16) == nameSize) {
            uint32_t entryTail = 0;
            if (nameSize >= 6) memcpy(&entryTail, e + kVariableEntryHeadSize + tailAt, 4);
            if (entryTail == tail && CompareMem(e + kVariableEntryHeadSize, name, nameSize) == 0) {
                return e;
            }
        }
        e += size;
    }
    return nullptr;
}

uint32_t EntryDataOffset(uint32_t nameSize) {
    return static_cast<uint32_t>(AlignUp4(kVariableEntryHeadSize + nameSize));
}

// Answers the name (and with `group`, the GUID) of one entry.
EFI_STATUS AnswerEntry(const uint8_t* entry, const uint8_t* group, uint32_t capacity,
                       uint32_t* nameSize, CHAR16* name, EFI_GUID* guid) {
    uint16_t size = ReadU16(entry + 16);
    if (size > capacity) {
        *nameSize = size;
        return EFI_BUFFER_TOO_SMALL;
    }
    SetMem(name, capacity, 0);
    CopyMem(name, entry + kVariableEntryHeadSize, size);
    *nameSize = size;
    if (group != nullptr) CopyMem(guid, group + 4, sizeof(EFI_GUID));
    return EFI_SUCCESS;
}

// The first entry of `group` or of a group after it, with its group.
uint8_t* FirstEntryFrom(const VariableTableHandle* h, uint8_t* group, uint8_t** owner) {
    while (group < h->UsedEnd && h->UsedEnd - group >= kVariableGroupHeadSize) {
        uint32_t size = ReadU32(group);
        if (size == 0 || size > static_cast<size_t>(h->UsedEnd - group)) break;
        if (uint8_t* e = FirstEntry(group)) {
            *owner = group;
            return e;
        }
        group += size;
    }
    return nullptr;
}

void FillHandle(VariableTableHandle* h, uint8_t* image, uint32_t bufferSize, StorageHandle* storage,
                uint32_t isVolatile) {
    h->Image = image;
    h->Storage = storage;
    h->BufferEnd = image + bufferSize;
    h->CapacityEnd = image + TableCapacity(image);
    h->UsedEnd = image + TableUsed(image);
    h->InUse = 1;
    h->Volatile = isVolatile;
}

}  // namespace

void ReleaseTable(VariableTableHandle** handle) {
    if (handle == nullptr || *handle == nullptr) return;
    VariableTableHandle* h = *handle;
    tvex_free(h->Image);
    ReleaseStoragePartition(h->Storage);
    SetMem(h, sizeof *h, 0);
    *handle = nullptr;
}

EFI_STATUS OpenTable(VariableTableHandle** handle, const TableInfoEntry* entry) {
    if (handle == nullptr || entry == nullptr) return EFI_INVALID_PARAMETER;
    if (*handle != nullptr) return EFI_OUT_OF_RESOURCES;
    VariableTableHandle* h = TakeHandle();
    if (h == nullptr) return EFI_OUT_OF_RESOURCES;
    StorageHandle* storage = nullptr;
    EFI_STATUS status = OpenStoragePartition(&storage, entry);
    if (status != EFI_SUCCESS) return status;
    uint32_t dataSectors = 0, sectorSize = 0;
    GetStorageGeometry(storage, &dataSectors, &sectorSize);
    uint32_t bufferSize = dataSectors * sectorSize;
    auto* image = static_cast<uint8_t*>(tvex_malloc(bufferSize));
    if (image == nullptr) {
        ReleaseStoragePartition(storage);
        return EFI_OUT_OF_RESOURCES;
    }
    SetMem(image, bufferSize, 0);
    status = ReadStorageSectors(storage, 0, 1, image);
    if (status == EFI_SUCCESS) {
        uint64_t sectors = (static_cast<uint64_t>(TableUsed(image)) + sectorSize - 1) / sectorSize;
        if (sectors > dataSectors) {
            status = Corrupted(kDetailBadImage);
        } else if (sectors > 1) {
            status = ReadStorageSectors(storage, 1, static_cast<uint32_t>(sectors - 1),
                                        image + sectorSize);
        }
    }
    if (status == EFI_SUCCESS) status = ValidateImage(image, bufferSize);
    if (status != EFI_SUCCESS) {
        tvex_free(image);
        ReleaseStoragePartition(storage);
        return status;
    }
    FillHandle(h, image, bufferSize, storage, 0);
    *handle = h;
    return EFI_SUCCESS;
}

EFI_STATUS FormatTable(VariableTableHandle** handle, const TableInfoEntry* entry,
                       uint32_t isVolatile, uint32_t attributeClass, uint32_t size) {
    if (handle == nullptr || attributeClass == 0 ||
        (isVolatile != 0 && size < kVariableTableHeaderSize) ||
        (isVolatile == 0 && entry == nullptr)) {
        return EFI_INVALID_PARAMETER;
    }
    if (*handle != nullptr) return EFI_OUT_OF_RESOURCES;
    VariableTableHandle* h = TakeHandle();
    if (h == nullptr) return EFI_OUT_OF_RESOURCES;
    StorageHandle* storage = nullptr;
    uint32_t bufferSize = size;
    if (isVolatile == 0) {
        EFI_STATUS status = FormatStoragePartition(&storage, entry);
        if (status != EFI_SUCCESS) return status;
        uint32_t dataSectors = 0, sectorSize = 0;
        GetStorageGeometry(storage, &dataSectors, &sectorSize);
        bufferSize = dataSectors * sectorSize;
    }
    auto* image = static_cast<uint8_t*>(tvex_malloc(bufferSize));
    if (image == nullptr) {
        ReleaseStoragePartition(storage);
        return EFI_OUT_OF_RESOURCES;
    }
    SetMem(image, bufferSize, 0);
    WriteU32(image, kVariableTableMagic);
    WriteU32(image + 4, kVariableTableVersion);
    WriteU32(image + 8, kVariableTableHeaderSize);
    WriteU32(image + 12, bufferSize);
    WriteU32(image + 16, attributeClass);
    EFI_STATUS status = ValidateImage(image, bufferSize);
    if (status != EFI_SUCCESS) {
        tvex_free(image);
        ReleaseStoragePartition(storage);
        return status;
    }
    FillHandle(h, image, bufferSize, storage, isVolatile != 0 ? 1 : 0);
    *handle = h;
    return EFI_SUCCESS;
}

EFI_STATUS SyncTable(VariableTableHandle* handle) {
    if (handle == nullptr) return EFI_INVALID_PARAMETER;
    if (handle->Volatile != 0) return EFI_SUCCESS;
    uint32_t dataSectors = 0, sectorSize = 0;
    if (GetStorageGeometry(handle->Storage, &dataSectors, &sectorSize) != EFI_SUCCESS) {
        return EFI_INVALID_PARAMETER;
    }
    uint32_t used = TableUsed(handle->Image);
    if (used > static_cast<uint64_t>(dataSectors) * sectorSize) return EFI_INVALID_PARAMETER;
    EFI_STATUS status = WalkImage(handle->Image, used, false);
    if (status != EFI_SUCCESS) return status;
    uint32_t sectors = (used + sectorSize - 1) / sectorSize;
    status = SyncStoragePartition(handle->Storage, sectors, handle->Image);
    return status == EFI_SUCCESS ? EFI_SUCCESS : EFI_DEVICE_ERROR;
}

EFI_STATUS GetTableStat(VariableTableHandle* handle, uint64_t* capacity, uint64_t* remaining,
                        uint64_t* maximumVariable) {
    if (handle == nullptr || remaining == nullptr || maximumVariable == nullptr) {
        return EFI_INVALID_PARAMETER;
    }
    uint32_t used = TableUsed(handle->Image);
    uint32_t total = TableCapacity(handle->Image);
    if (used > total) return EFI_VOLUME_CORRUPTED;
    if (capacity != nullptr) *capacity = total;
    *remaining = total - used;
    *maximumVariable =
        *remaining > kVariableGroupHeadSize ? *remaining - kVariableGroupHeadSize : 0;
    return EFI_SUCCESS;
}

EFI_STATUS GetTableSize(VariableTableHandle** handle, uint32_t* size) {
    if (handle == nullptr || *handle == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
    uint32_t used = TableUsed((*handle)->Image);
    if (used > TableCapacity((*handle)->Image)) return EFI_VOLUME_CORRUPTED;
    *size = used;
    return EFI_SUCCESS;
}

EFI_STATUS GetVariableEx(VariableTableHandle* handle, const CHAR16* name, const EFI_GUID* guid,
                         uint32_t* dataSize, void* data, void* metadata, uint32_t* metadataSize) {
    if (handle == nullptr || name == nullptr || guid == nullptr ||
        (dataSize != nullptr && *dataSize != 0 && data == nullptr) ||
        (metadataSize != nullptr && *metadataSize != 0 && metadata == nullptr)) {
        return EFI_INVALID_PARAMETER;
    }
    if (!UsedEndConsistent(handle)) return EFI_VOLUME_CORRUPTED;
    uint8_t* group = FindGroup(handle, guid);
    uint8_t* entry = group == nullptr ? nullptr : FindEntry(group, name, StrSize(name));
    if (entry == nullptr) return EFI_NOT_FOUND;

    uint32_t entrySize = ReadU32(entry);
    uint32_t entryData = ReadU32(entry + 12);
    uint16_t nameSize = ReadU16(entry + 16);
    bool dataTooSmall = false;
    if (dataSize != nullptr) {
        dataTooSmall = *dataSize < entryData;
        *dataSize = entryData;
    }
    uint32_t metaLength =
        static_cast<uint32_t>(entrySize - AlignUp4(entryData) - AlignUp4(nameSize) - 20);
    bool metaTooSmall = false;
    if (metadataSize != nullptr) {
        if (metadata != nullptr) metaTooSmall = *metadataSize < metaLength;
        *metadataSize = metaLength;
    }
    if (dataTooSmall) return EFI_BUFFER_TOO_SMALL;
    if (data == nullptr) return EFI_INVALID_PARAMETER;
    const uint8_t* payload = entry + EntryDataOffset(nameSize);
    CopyMem(data, payload, entryData);
    if (metaLength != 0 && metadata != nullptr && !metaTooSmall) {
        CopyMem(metadata, payload + AlignUp4(entryData), metaLength);
    }
    return metaTooSmall ? EFI_BUFFER_TOO_SMALL : EFI_SUCCESS;
}

EFI_STATUS SetVariableEx(VariableTableHandle* handle, const CHAR16* name, const EFI_GUID* guid,
                         uint32_t dataSize, const void* data, const void* metadata,
                         const uint32_t* metadataSize) {
    uint32_t metaSize = metadataSize != nullptr ? *metadataSize : 0;
    if (handle == nullptr || name == nullptr || guid == nullptr || data == nullptr ||
        dataSize == 0 || (metaSize != 0 && metadata == nullptr)) {
        return EFI_INVALID_PARAMETER;
    }
    if (!UsedEndConsistent(handle)) return EFI_VOLUME_CORRUPTED;
    // Checked before anything changes, so a refused call leaves no group.
    if (metaSize % 4 != 0) return EFI_INVALID_PARAMETER;
    size_t nameSize = StrSize(name);
    if (nameSize > 0xFFFF) return EFI_INVALID_PARAMETER;

    uint8_t* image = handle->Image;
    uint64_t used = TableUsed(image);
    uint64_t capacity = TableCapacity(image);
    // The size the new entry takes: the terminator counts among the name's
    // characters, and names of an odd unit count take 2 bytes of padding.
    uint64_t needed = 20 + AlignUp4(dataSize) + metaSize + AlignUp4(nameSize);
    uint64_t free = capacity > used ? capacity - used : 0;

    uint8_t* group = FindGroup(handle, guid);
    uint8_t* old = nullptr;
    uint64_t oldSize = 0;
    if (group != nullptr) {
        old = FindEntry(group, name, nameSize);
        oldSize = old != nullptr ? ReadU32(old) : 0;
        if (free + oldSize < needed) return EFI_OUT_OF_RESOURCES;
    } else {
        if (free < needed + kVariableGroupHeadSize) return EFI_OUT_OF_RESOURCES;
        group = handle->UsedEnd;
        WriteU32(group, kVariableGroupHeadSize);
        CopyMem(group + 4, guid, sizeof(EFI_GUID));
        used += kVariableGroupHeadSize;
        WriteU32(image + 8, static_cast<uint32_t>(used));
        handle->UsedEnd += kVariableGroupHeadSize;
    }

    uint8_t* at = old != nullptr ? old : GroupEnd(group);
    int64_t difference = static_cast<int64_t>(needed) - static_cast<int64_t>(oldSize);
    uint8_t* tail = at + oldSize;
    CopyMem(at + needed, tail, static_cast<size_t>(handle->UsedEnd - tail));
    if (difference < 0) SetMem(handle->UsedEnd + difference, static_cast<size_t>(-difference), 0);

    SetMem(at, static_cast<size_t>(needed), 0);
    WriteU32(at, static_cast<uint32_t>(needed));
    WriteU32(at + 12, dataSize);
    WriteU16(at + 16, static_cast<uint16_t>(nameSize));
    CopyMem(at + kVariableEntryHeadSize, name, nameSize);
    uint8_t* payload = at + EntryDataOffset(static_cast<uint32_t>(nameSize));
    CopyMem(payload, data, dataSize);
    if (metaSize != 0) CopyMem(payload + AlignUp4(dataSize), metadata, metaSize);

    WriteU32(group, static_cast<uint32_t>(ReadU32(group) + difference));
    used += difference;
    WriteU32(image + 8, static_cast<uint32_t>(used));
    handle->UsedEnd += difference;
    return UsedEndConsistent(handle) ? EFI_SUCCESS : EFI_VOLUME_CORRUPTED;
}

EFI_STATUS DeleteVariableEx(VariableTableHandle* handle, const CHAR16* name, const EFI_GUID* guid) {
    if (handle == nullptr || name == nullptr || guid == nullptr) return EFI_INVALID_PARAMETER;
    if (!UsedEndConsistent(handle)) return EFI_VOLUME_CORRUPTED;
    uint8_t* group = FindGroup(handle, guid);
    uint8_t* entry = group == nullptr ? nullptr : FindEntry(group, name, StrSize(name));
    if (entry == nullptr) return EFI_NOT_FOUND;
    uint32_t groupSize = ReadU32(group);
    uint32_t entrySize = ReadU32(entry);
    uint8_t* start = entry;
    uint32_t removed = entrySize;
    if (groupSize == kVariableGroupHeadSize + entrySize) {
        start = group;
        removed = groupSize;
    } else {
        WriteU32(group, groupSize - entrySize);
    }
    uint8_t* tail = start + removed;
    CopyMem(start, tail, static_cast<size_t>(handle->UsedEnd - tail));
    handle->UsedEnd -= removed;
    SetMem(handle->UsedEnd, removed, 0);
    WriteU32(handle->Image + 8, TableUsed(handle->Image) - removed);
    return EFI_SUCCESS;
}

EFI_STATUS GetNextVariableNameEx(VariableTableHandle* handle, uint32_t* nameSize, CHAR16* name,
                                 EFI_GUID* guid) {
    if (handle == nullptr || nameSize == nullptr || name == nullptr || guid == nullptr) {
        return EFI_INVALID_PARAMETER;
    }
    uint32_t capacity = *nameSize & 0xFFFF;
    uint8_t* owner = nullptr;
    if (name[0] == 0) {
        uint8_t* first = FirstEntryFrom(handle, handle->Image + kVariableTableHeaderSize, &owner);
        if (first == nullptr) return EFI_NOT_FOUND;
        return AnswerEntry(first, owner, capacity, nameSize, name, guid);
    }
    uint8_t* group = FindGroup(handle, guid);
    size_t size = StrnSizeS(name, capacity / 2);
    uint8_t* entry = (group == nullptr || size > capacity) ? nullptr : FindEntry(group, name, size);
    if (entry == nullptr) return EFI_NOT_FOUND;
    if (uint8_t* next = NextEntry(group, entry)) {
        return AnswerEntry(next, nullptr, capacity, nameSize, name, guid);
    }
    SetMem(name, capacity, 0);
    uint8_t* following = FirstEntryFrom(handle, GroupEnd(group), &owner);
    if (following == nullptr) return EFI_NOT_FOUND;
    return AnswerEntry(following, owner, capacity, nameSize, name, guid);
}

EFI_STATUS ForEachVariableData(VariableTableHandle* handle,
                               bool (*visit)(const uint8_t* data, uint32_t size, void* context),
                               void* context) {
    if (handle == nullptr || visit == nullptr) return EFI_INVALID_PARAMETER;
    if (!UsedEndConsistent(handle)) return EFI_VOLUME_CORRUPTED;
    uint8_t* owner = nullptr;
    uint8_t* group = handle->Image + kVariableTableHeaderSize;
    for (uint8_t* e = FirstEntryFrom(handle, group, &owner); e != nullptr;) {
        if (!visit(e + EntryDataOffset(ReadU16(e + 16)), ReadU32(e + 12), context)) break;
        uint8_t* next = NextEntry(owner, e);
        e = next != nullptr ? next : FirstEntryFrom(handle, GroupEnd(owner), &owner);
    }
    return EFI_SUCCESS;
}

void VariableTableResetForTesting() {
    for (auto& h : gTableHandles) {
        if (h.InUse != 0) {
            VariableTableHandle* p = &h;
            ReleaseTable(&p);
        }
    }
}
