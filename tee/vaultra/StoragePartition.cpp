#include "StoragePartition.h"

#include "Crc32.h"
#include "UefiLib.h"

uint32_t gStorageDetail = 0;

namespace {

StorageHandle gStorageHandles[kStorageHandleCount];

enum class HalfState { kValid, kBlank, kInvalid };

bool IsZeroHandle(const tvex_stor_handle& h) { return h.word[0] == 0 && h.word[1] == 0; }

void WriteHeaderCrc(uint8_t* header) {
    uint32_t crc = 0;
    CalculateCrc32(header, 40, &crc);
    WriteU32(header + 40, crc);
}

bool HandleValid(const StorageHandle* h) {
    return h != nullptr && h->Marker == kStorageHandleMarker && h->InUse != 0;
}

EFI_STATUS DeviceFailure(int status) {
    gStorageDetail = static_cast<uint32_t>(status);
    return EFI_DEVICE_ERROR;
}

EFI_STATUS ReadSector(StorageHandle* h, uint32_t sector, uint8_t* buffer) {
    int rc = tvex_stor_read_sectors(&h->Client, sector, 1, buffer);
    return rc == 0 ? EFI_SUCCESS : DeviceFailure(rc);
}

// Takes a pool handle and opens the partition an entry names; on failure the
// handle goes back to the pool.
EFI_STATUS OpenStorage(StorageHandle** out, const TableInfoEntry* entry) {
    StorageHandle* h = nullptr;
    for (auto& candidate : gStorageHandles) {
        if (candidate.InUse == 0) {
            h = &candidate;
            break;
        }
    }
    if (h == nullptr) return EFI_OUT_OF_RESOURCES;
    SetMem(h, sizeof *h, 0);
    h->InUse = 1;
    h->DeviceId = entry->PartitionType;
    CopyGuid(&h->PartitionGuid, &entry->PartitionGuid);
    h->PartitionNumber = entry->TableIndex;

    EFI_STATUS status = EFI_SUCCESS;
    int rc = tvex_stor_device_init(h->DeviceId, reinterpret_cast<const uint8_t*>(&h->PartitionGuid),
                                   &h->Device);
    if (rc != 0 || IsZeroHandle(h->Device)) {
        status = DeviceFailure(rc);
    } else if ((rc = tvex_stor_open_partition(&h->Device, h->PartitionNumber, &h->Client)) != 0 ||
               IsZeroHandle(h->Client)) {
        status = DeviceFailure(rc);
    } else if ((rc = tvex_stor_client_get_info(&h->Client, &h->ClientInfo)) != 0) {
        status = DeviceFailure(rc);
    }
    if (status == EFI_SUCCESS) {
        uint32_t n = h->ClientInfo.sector_count;
        uint32_t half = n / 2;
        h->EvenSectorCount = n & ~1u;
        h->SectorSize = h->ClientInfo.sector_size;
        // The old header versions' CRC covers bytes 0-507 of a sector.
        if (h->EvenSectorCount <= 5 || h->SectorSize < 512) {
            status = EFI_BUFFER_TOO_SMALL;
        } else {
            h->DataSectorsPerHalf = half - 2;
            h->HeaderSectorA = 0;
            h->DataSectorA = 1;
            h->CopySectorA = half - 1;
            h->HeaderSectorB = half;
            h->DataSectorB = half + 1;
            h->CopySectorB = h->EvenSectorCount - 1;
            h->Header = static_cast<uint8_t*>(tvex_malloc(h->SectorSize));
            h->SecondHeader = static_cast<uint8_t*>(tvex_malloc(h->SectorSize));
            h->SectorBuffer = static_cast<uint8_t*>(tvex_malloc(h->SectorSize));
            if (h->Header == nullptr || h->SecondHeader == nullptr || h->SectorBuffer == nullptr) {
                status = EFI_OUT_OF_RESOURCES;
            }
        }
    }
    if (status != EFI_SUCCESS) {
        ReleaseStoragePartition(h);
        return status;
    }
    h->Marker = kStorageHandleMarker;
    *out = h;
    return EFI_SUCCESS;
}

// Reads one half's header into `header` and its copy beside it.
EFI_STATUS ReadHalf(StorageHandle* h, uint32_t headerSector, uint32_t copySector, uint8_t* header,
                    HalfState* state) {
    EFI_STATUS status = ReadSector(h, headerSector, header);
    if (status != EFI_SUCCESS) return status;
    uint32_t check = ValidateStorageHeader(header);
    *state = HalfState::kInvalid;
    if (check != 0 && check != kDetailBlankPartition) return EFI_SUCCESS;
    status = ReadSector(h, copySector, h->SecondHeader);
    if (status != EFI_SUCCESS) return status;
    if (check == 0) {
        if (CompareMem(header, h->SecondHeader, kStorageHeaderBytes) == 0) {
            *state = HalfState::kValid;
        }
    } else if (IsZeroBuffer(h->SecondHeader, kStorageHeaderBytes)) {
        *state = HalfState::kBlank;
    }
    return EFI_SUCCESS;
}

EFI_STATUS Corrupted(uint32_t detail) {
    gStorageDetail = detail;
    return EFI_VOLUME_CORRUPTED;
}

EFI_STATUS ChooseActiveHalf(StorageHandle* h) {
    HalfState a, b;
    EFI_STATUS status = ReadHalf(h, h->HeaderSectorA, h->CopySectorA, h->Header, &a);
    if (status != EFI_SUCCESS) return status;
    status = ReadHalf(h, h->HeaderSectorB, h->CopySectorB, h->SectorBuffer, &b);
    if (status != EFI_SUCCESS) return status;

    if (a == HalfState::kBlank && b == HalfState::kBlank) return Corrupted(kDetailBlankPartition);
    if (a == HalfState::kValid && b == HalfState::kValid) {
        uint16_t seqA = ReadU16(h->Header + 6);
        uint16_t seqB = ReadU16(h->SectorBuffer + 6);
        if (seqA == ((seqB + 1) & 3)) {
            h->ActiveHalf = 0;
        } else if (seqB == ((seqA + 1) & 3)) {
            h->ActiveHalf = 1;
        } else {
            return Corrupted(kDetailSequenceMismatch);
        }
    } else if (a == HalfState::kValid) {
        h->ActiveHalf = 0;
    } else if (b == HalfState::kValid) {
        h->ActiveHalf = 1;
    } else if (a == HalfState::kBlank || b == HalfState::kBlank) {
        // Only a cut first synchronisation after a format leaves one half
        // blank and the other unfinished: the partition holds nothing yet.
        return Corrupted(kDetailBlankPartition);
    } else {
        return Corrupted(kDetailNoValidHalf);
    }
    if (h->ActiveHalf == 1) CopyMem(h->Header, h->SectorBuffer, h->SectorSize);
    if (ReadU16(h->Header + 4) >= 0x104 || ReadU16(h->Header + 8) != 1) {
        return Corrupted(kDetailUnsupportedHeader);
    }
    BumpStorageHeader(h->Header);
    return EFI_SUCCESS;
}

}  // namespace

// Fixed IV and input of the storage key; every build uses the same.
const uint8_t gRpmbKeyIv[16] = {0x3a, 0x71, 0x0c, 0xe4, 0x58, 0x92, 0x2f, 0xb6,
                                0x0d, 0xc3, 0x67, 0x1e, 0xa9, 0x45, 0xf0, 0x8b};
const uint8_t gRpmbKeyInput[32] = {0x76, 0x61, 0x75, 0x6c, 0x74, 0x72, 0x61, 0x2d, 0x72, 0x70, 0x6d,
                                   0x62, 0x2d, 0x6b, 0x65, 0x79, 0xc1, 0x09, 0x5d, 0x3e, 0x84, 0x27,
                                   0xfa, 0x60, 0x1b, 0xd2, 0x93, 0x4e, 0x0f, 0xb8, 0x6a, 0x35};

uint32_t ValidateStorageHeader(const uint8_t* sector) {
    if (IsZeroBuffer(sector, kStorageHeaderBytes)) return kDetailBlankPartition;
    uint16_t version = ReadU16(sector + 4);
    if (ReadU32(sector) != kStorageMagic || version > kStorageVersion) return kDetailBadHeader;
    uint32_t crc = 0;
    if (version >= 0x100 && version <= 0x102) {
        CalculateCrc32(sector, 508, &crc);
        if (crc != ReadU32(sector + 508)) return kDetailBadHeader;
    } else {
        CalculateCrc32(sector, 40, &crc);
        if (crc != ReadU32(sector + 40)) return kDetailBadHeader;
    }
    return 0;
}

EFI_STATUS BumpStorageHeader(uint8_t* header) {
    if (header == nullptr) return EFI_INVALID_PARAMETER;
    WriteU16(header + 4, kStorageVersion);
    WriteU16(header + 6, static_cast<uint16_t>((ReadU16(header + 6) + 1) & 3));
    WriteU32(header + 16, ReadU32(header + 16) + 1);
    WriteHeaderCrc(header);
    return EFI_SUCCESS;
}

void ReleaseStoragePartition(StorageHandle* h) {
    if (h == nullptr) return;
    tvex_free(h->Header);
    tvex_free(h->SecondHeader);
    tvex_free(h->SectorBuffer);
    SetMem(h, sizeof *h, 0);
}

EFI_STATUS OpenStoragePartition(StorageHandle** handle, const TableInfoEntry* entry) {
    if (handle == nullptr || entry == nullptr) return EFI_INVALID_PARAMETER;
    StorageHandle* h = nullptr;
    EFI_STATUS status = OpenStorage(&h, entry);
    if (status != EFI_SUCCESS) return status;
    status = ChooseActiveHalf(h);
    if (status != EFI_SUCCESS) {
        ReleaseStoragePartition(h);
        return status;
    }
    *handle = h;
    return EFI_SUCCESS;
}

EFI_STATUS FormatStoragePartition(StorageHandle** handle, const TableInfoEntry* entry) {
    if (handle == nullptr || entry == nullptr) return EFI_INVALID_PARAMETER;
    StorageHandle* h = nullptr;
    EFI_STATUS status = OpenStorage(&h, entry);
    if (status != EFI_SUCCESS) return status;
    uint8_t* header = h->Header;
    SetMem(header, h->SectorSize, 0);
    WriteU32(header, kStorageMagic);
    WriteU16(header + 4, kStorageVersion);
    WriteU16(header + 6, 0);
    WriteU16(header + 8, 1);
    WriteU16(header + 10, 0);
    WriteU16(header + 12, static_cast<uint16_t>(h->DataSectorsPerHalf));
    WriteU16(header + 14, 0);
    WriteU32(header + 16, 0);
    WriteHeaderCrc(header);
    h->ActiveHalf = 0;
    BumpStorageHeader(header);
    *handle = h;
    return EFI_SUCCESS;
}

EFI_STATUS ReadStorageSectors(StorageHandle* handle, uint32_t first, uint32_t count, void* buffer) {
    if (!HandleValid(handle) || buffer == nullptr || count > handle->DataSectorsPerHalf ||
        first > handle->DataSectorsPerHalf - count) {
        return EFI_INVALID_PARAMETER;
    }
    uint32_t base = handle->ActiveHalf == 0 ? handle->DataSectorA : handle->DataSectorB;
    int rc = tvex_stor_read_sectors(&handle->Client, base + first, count, buffer);
    return rc == 0 ? EFI_SUCCESS : DeviceFailure(rc);
}

EFI_STATUS SyncStoragePartition(StorageHandle* handle, uint32_t count, const void* image) {
    if (!HandleValid(handle) || image == nullptr || count > handle->DataSectorsPerHalf) {
        return EFI_INVALID_PARAMETER;
    }
    uint8_t* header = handle->Header;
    WriteU16(header + 14, static_cast<uint16_t>(count));
    WriteU16(header + 4, kStorageVersion);
    WriteHeaderCrc(header);
    bool toB = handle->ActiveHalf == 0;
    uint32_t headerSector = toB ? handle->HeaderSectorB : handle->HeaderSectorA;
    uint32_t dataSector = toB ? handle->DataSectorB : handle->DataSectorA;
    uint32_t copySector = toB ? handle->CopySectorB : handle->CopySectorA;
    int rc = tvex_stor_write_sectors(&handle->Client, headerSector, 1, header);
    if (rc == 0 && count != 0)
        rc = tvex_stor_write_sectors(&handle->Client, dataSector, count, image);
    if (rc == 0) rc = tvex_stor_write_sectors(&handle->Client, copySector, 1, header);
    if (rc != 0) return DeviceFailure(rc);
    BumpStorageHeader(header);
    handle->ActiveHalf = toB ? 1 : 0;
    return EFI_SUCCESS;
}

EFI_STATUS GetStorageGeometry(StorageHandle* handle, uint32_t* dataSectorsPerHalf,
                              uint32_t* sectorSize) {
    if (!HandleValid(handle) || dataSectorsPerHalf == nullptr || sectorSize == nullptr) {
        return EFI_INVALID_PARAMETER;
    }
    *dataSectorsPerHalf = handle->DataSectorsPerHalf;
    *sectorSize = handle->SectorSize;
    return EFI_SUCCESS;
}

VAULTRA_EXPORT int gen_key_for_rpmb(uint8_t* output, uint32_t length) {
    if (output == nullptr || (length != 16 && length != 32)) return -1;
    tvex_cipher_ctx* context = nullptr;
    if (tvex_cipher_init(length == 16 ? TVEX_CIPHER_AES128 : TVEX_CIPHER_AES256, &context) < 0) {
        return -1;
    }
    const uint32_t mode = TVEX_CIPHER_MODE_CBC;
    uint8_t encrypted[32];
    uint32_t encryptedLength = sizeof encrypted;
    int result = -1;
    if (tvex_cipher_set_param(context, TVEX_CIPHER_PARAM_KEY, nullptr, length) == 0 &&
        tvex_cipher_set_param(context, TVEX_CIPHER_PARAM_MODE, &mode, sizeof mode) == 0 &&
        tvex_cipher_set_param(context, TVEX_CIPHER_PARAM_IV, gRpmbKeyIv, sizeof gRpmbKeyIv) == 0 &&
        tvex_cipher_encrypt(context, gRpmbKeyInput, length, encrypted, &encryptedLength) == 0) {
        CopyMem(output, encrypted, length);
        result = 0;
    }
    SetMem(encrypted, sizeof encrypted, 0);
    tvex_cipher_free_ctx(context);
    return result;
}

void StorageResetForTesting() {
    for (auto& h : gStorageHandles) {
        if (h.InUse != 0) ReleaseStoragePartition(&h);
    }
    gStorageDetail = 0;
}
