// Time-based authenticated writes: the secure-boot key variables, the
// authentication descriptor and its signed message, the key lists made from
// PK and KEK, and the append merge of db and dbx.
#pragma once

#include "EfiTypes.h"
#include "VariableTable.h"

// Filled by AuthenticateVariable; its first 8 (kinds 1-4) or 40 (kind 0)
// bytes are the metadata stored with a variable of class 0x27.
struct AuthenticationRecord {
    uint64_t TimeStamp;
    uint8_t SignerHash[32];
    uint32_t Kind;
    uint32_t Attributes;
    uint32_t Zero;
    uint8_t Reserved[12];
};
static_assert(sizeof(AuthenticationRecord) == 64, "authentication record is 64 bytes");
constexpr uint32_t kMetadataSizeKeyVariable = 8;
constexpr uint32_t kMetadataSizeSignedVariable = 40;

// Authentication descriptor: EFI_TIME (16), dwLength, wRevision,
// wCertificateType, CertType GUID, then dwLength - 24 bytes of PKCS#7.
constexpr uint32_t kEfiTimeSize = 16;
constexpr uint32_t kWinCertificateHeadSize = 24;
constexpr uint32_t kAuthDescriptorPkcs7Offset = kEfiTimeSize + kWinCertificateHeadSize;
constexpr uint16_t kWinCertRevision = 0x0200;
constexpr uint16_t kWinCertTypeEfiGuid = 0x0EF1;

extern const EFI_GUID gEfiImageSecurityDatabaseGuid;
extern const EFI_GUID gEfiCertPkcs7Guid;

// The u64 that orders EFI times by a plain compare.
uint64_t TimeStampOf(const uint8_t* efiTime);

bool IsSpecialVar(const CHAR16* name, size_t nameSize, const EFI_GUID* guid, uint32_t* kind);
EFI_STATUS AuthenticateVariable(const CHAR16* name, const EFI_GUID* guid, uint32_t attributes,
                                uint32_t dataSize, const uint8_t* data, uint8_t* work,
                                uint32_t workSize, uint32_t* descriptorSize,
                                AuthenticationRecord* record);

// The key list of a signature database (count, then type, length and bytes
// per key) at `keyList`, which lies in the work area [work, work + workSize).
// `used` answers its size.
EFI_STATUS FormatSigDB(const uint8_t* database, uint32_t size, uint8_t* keyList, uint32_t* used,
                       uint8_t* work, uint32_t workSize);
// The stored database read into `work` (capacity *size) and merged with the
// new signatures; *size answers the merged size, *appended whether any was new.
EFI_STATUS AppendSignatureDB(VariableTableHandle* table, const CHAR16* name, const EFI_GUID* guid,
                             uint32_t dataSize, const uint8_t* data, uint8_t* work, uint32_t* size,
                             uint8_t* appended);
EFI_STATUS RegisterPK();
EFI_STATUS RegisterKEK();
EFI_STATUS TzDelSecBootVar();

// A PK or KEK value refused before it is written: its key list does not
// form (or, for PK, holds more than one key). EFI_DEVICE_ERROR then.
EFI_STATUS CheckKeyVariableData(uint32_t kind, const uint8_t* data, uint32_t size);
