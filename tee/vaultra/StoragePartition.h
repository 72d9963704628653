// Storage partitions that mirror the non-volatile tables. A partition holds
// two halves; each synchronisation writes the whole image into the inactive
// half (header, data, header copy) and then makes it active, so a cut write
// never destroys the last good copy.
#pragma once

#include "EfiTypes.h"
#include "TableInfo.h"
#include "tvex/tvex.h"

constexpr uint32_t kStorageHandleMarker = 0xDA7AC787u;
constexpr uint32_t kStorageMagic = 0x72745344u;  // "DStr"
constexpr uint16_t kStorageVersion = 0x103;
constexpr uint32_t kStorageHeaderBytes = 48;
constexpr uint32_t kStorageHandleCount = 8;

// Details kept in gStorageDetail (beside the TEE's status for device errors).
constexpr uint32_t kDetailBlankPartition = 256;
constexpr uint32_t kDetailBadHeader = 257;
constexpr uint32_t kDetailNoValidHalf = 258;
constexpr uint32_t kDetailSequenceMismatch = 259;
constexpr uint32_t kDetailUnsupportedHeader = 260;
constexpr uint32_t kDetailBlankImage = 262;
constexpr uint32_t kDetailBadImage = 263;

// Last validation or storage detail; the table code and initialisation read it.
extern uint32_t gStorageDetail;

struct StorageHandle {
    uint32_t Marker;
    uint8_t* Header;  // the active header as it will next be written
    tvex_stor_handle Device;
    tvex_stor_handle Client;
    tvex_stor_client_info ClientInfo;
    uint32_t DataSectorsPerHalf;
    uint32_t EvenSectorCount;
    uint32_t SectorSize;
    uint32_t ActiveHalf;  // 0 A, 1 B
    uint32_t DeviceId;
    EFI_GUID PartitionGuid;
    uint32_t PartitionNumber;
    uint32_t HeaderSectorA;
    uint32_t DataSectorA;
    uint32_t CopySectorA;
    uint32_t HeaderSectorB;
    uint32_t DataSectorB;
    uint32_t CopySectorB;
    uint8_t* SecondHeader;
    uint8_t* SectorBuffer;
    uint32_t InUse;
};

EFI_STATUS OpenStoragePartition(StorageHandle** handle, const TableInfoEntry* entry);
EFI_STATUS FormatStoragePartition(StorageHandle** handle, const TableInfoEntry* entry);
EFI_STATUS ReadStorageSectors(StorageHandle* handle, uint32_t first, uint32_t count, void* buffer);
EFI_STATUS SyncStoragePartition(StorageHandle* handle, uint32_t count, const void* image);
EFI_STATUS GetStorageGeometry(StorageHandle* handle, uint32_t* dataSectorsPerHalf,
                              uint32_t* sectorSize);
// 0 valid, 256 blank, 257 invalid.
uint32_t ValidateStorageHeader(const uint8_t* sector);
EFI_STATUS BumpStorageHeader(uint8_t* header);
// Gives a handle and its buffers back to the pool.
void ReleaseStoragePartition(StorageHandle* handle);

// The built-in IV and input the storage key is made from.
extern const uint8_t gRpmbKeyIv[16];
extern const uint8_t gRpmbKeyInput[32];

// Exported: derives the 16- or 32-byte key of replay-protected storage.
VAULTRA_EXPORT int gen_key_for_rpmb(uint8_t* output, uint32_t length);

// Tests only: the state of a fresh load.
void StorageResetForTesting();
