#include "AuthenticatedVariable.h"

#include "CertVerify.h"
#include "LogRing.h"
#include "SetVariable.h"
#include "SignatureDatabase.h"
#include "UefiLib.h"
#include "UnicodeVars.h"
#include "VariablePolicy.h"
#include "VariableRead.h"
#include "VariableState.h"

const EFI_GUID gEfiImageSecurityDatabaseGuid = {
    0xD719B2CB, 0x3D3A, 0x4596, {0xA3, 0xBC, 0xDA, 0xD0, 0x0E, 0x67, 0x65, 0x6F}};
const EFI_GUID gEfiCertPkcs7Guid = {
    0x4AAFD29D, 0x68DF, 0x49EE, {0x8A, 0xA9, 0x34, 0x7D, 0x37, 0x56, 0x65, 0xA7}};

namespace {

constexpr uint32_t kKeyRecordHeadSize = 8;

bool SameName(const CHAR16* name, size_t nameSize, const CHAR16* known) {
    return known != nullptr && nameSize == StrSize(known) && CompareMem(name, known, nameSize) == 0;
}

EFI_STATUS Fail(EFI_STATUS status, int site) {
    LogSiteLine("AuthVar", site, "ERR:0x%08x\r\n", static_cast<unsigned>(status));
    return status;
}
#define AUTH_FAIL(status) Fail((status), __LINE__)

// Appends `length` bytes to the message, refusing what would not fit.
bool Put(uint8_t* work, uint32_t workSize, uint32_t* at, const void* bytes, uint32_t length) {
    if (length > workSize - *at) return false;
    CopyMem(work + *at, bytes, length);
    *at += length;
    return true;
}

// Reads a key variable into the work area and forms its key list after it.
EFI_STATUS LoadKeyList(const CHAR16* name, uint8_t** keyList, bool* present) {
    uint8_t* work = gWorkArea;
    uint32_t size = gWorkAreaSize;
    uint32_t attributes = 0;
    EFI_STATUS status = FindVariable(name, &gEfiGlobalVariableGuid, &attributes, &size, work,
                                     nullptr, kFindForRead, nullptr, nullptr);
    *present = status == EFI_SUCCESS;
    if (status == EFI_NOT_FOUND)
        size = 0;
    else if (status != EFI_SUCCESS)
        return AUTH_FAIL(EFI_DEVICE_ERROR);
    uint8_t* list = work + AlignUp4(size);
    if (list > work + gWorkAreaSize) return AUTH_FAIL(EFI_DEVICE_ERROR);
    uint32_t used = 0;
    if (FormatSigDB(*present ? work : nullptr, size, list, &used, work, gWorkAreaSize) !=
        EFI_SUCCESS) {
        return AUTH_FAIL(EFI_DEVICE_ERROR);
    }
    *keyList = list;
    return EFI_SUCCESS;
}

EFI_STATUS WriteSetupMode(uint8_t value) {
    uint32_t syncId = 0;
    uint32_t reserved = 0;
    return TzSetVariable(gSetupModeName, &gEfiGlobalVariableGuid,
                         EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS, 1, &value,
                         &syncId, &reserved, 1);
}

}  // namespace

uint64_t TimeStampOf(const uint8_t* t) {
    return static_cast<uint64_t>(ReadU16(t)) << 48 | static_cast<uint64_t>(t[2]) << 40 |
           static_cast<uint64_t>(t[3]) << 32 | static_cast<uint64_t>(t[4]) << 24 |
           static_cast<uint64_t>(t[5]) << 16 | static_cast<uint64_t>(t[6]) << 8 | t[7];
}

bool IsSpecialVar(const CHAR16* name, size_t nameSize, const EFI_GUID* guid, uint32_t* kind) {
    uint32_t found = VAR_KIND_AUTHENTICATED;
    if (name != nullptr && guid != nullptr) {
        if (CompareGuid(guid, &gEfiGlobalVariableGuid)) {
            if (SameName(name, nameSize, gPKName)) found = VAR_KIND_PK;
            if (SameName(name, nameSize, gKEKName)) found = VAR_KIND_KEK;
        } else if (CompareGuid(guid, &gEfiImageSecurityDatabaseGuid)) {
            if (SameName(name, nameSize, gDbName)) found = VAR_KIND_DB;
            if (SameName(name, nameSize, gDbxName)) found = VAR_KIND_DBX;
        }
    }
    if (kind != nullptr) *kind = found;
    return found != VAR_KIND_AUTHENTICATED;
}

EFI_STATUS AuthenticateVariable(const CHAR16* name, const EFI_GUID* guid, uint32_t attributes,
                                uint32_t dataSize, const uint8_t* data, uint8_t* work,
                                uint32_t workSize, uint32_t* descriptorSize,
                                AuthenticationRecord* record) {
    constexpr uint32_t kBoth = 0x10 | EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS;
    if (name == nullptr || guid == nullptr || descriptorSize == nullptr || record == nullptr ||
        work == nullptr || (dataSize != 0 && data == nullptr) || (attributes & kBoth) == kBoth ||
        name[0] == 0) {
        return AUTH_FAIL(EFI_INVALID_PARAMETER);
    }
    SetMem(record, sizeof *record, 0);
    const size_t nameSize = StrSize(name);
    const bool special = IsSpecialVar(name, nameSize, guid, &record->Kind);
    const bool timeBased = (attributes & EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS) != 0;
    if (special && !timeBased && SetupModeEnabled == 0) return AUTH_FAIL(EFI_INVALID_PARAMETER);
    if (!timeBased) {
        if ((attributes & 0x10) != 0) return AUTH_FAIL(EFI_INVALID_PARAMETER);
        *descriptorSize = 0;
        return EFI_SUCCESS;
    }
    if (data == nullptr) return AUTH_FAIL(EFI_INVALID_PARAMETER);
    if (dataSize <= kAuthDescriptorPkcs7Offset + 3) return AUTH_FAIL(EFI_SECURITY_VIOLATION);
    const uint32_t dwLength = ReadU32(data + kEfiTimeSize);
    EFI_GUID certType;
    CopyMem(&certType, data + kEfiTimeSize + 8, sizeof certType);
    if (ReadU16(data + kEfiTimeSize + 4) != kWinCertRevision ||
        ReadU16(data + kEfiTimeSize + 6) != kWinCertTypeEfiGuid ||
        !CompareGuid(&certType, &gEfiCertPkcs7Guid) || dwLength < kWinCertificateHeadSize ||
        dwLength > dataSize - kEfiTimeSize) {
        return AUTH_FAIL(EFI_INVALID_PARAMETER);
    }
    *descriptorSize = kEfiTimeSize + dwLength;
    record->TimeStamp = TimeStampOf(data);
    record->Attributes = attributes;
    const uint8_t* pkcs7 = data + kAuthDescriptorPkcs7Offset;
    const uint32_t pkcs7Length = dwLength - kWinCertificateHeadSize;
    if (SetupModeEnabled == 1 && special) {
        return check_pkcs7_format(pkcs7, pkcs7Length) == 0 ? EFI_SUCCESS
                                                           : AUTH_FAIL(EFI_SECURITY_VIOLATION);
    }
    // The signed message: name without terminator, GUID, attributes, EFI_TIME
    // and the data after the descriptor.
    uint32_t at = 0;
    const uint32_t attributesLe = attributes;
    if (!Put(work, workSize, &at, name, static_cast<uint32_t>(nameSize - 2)) ||
        !Put(work, workSize, &at, guid, sizeof *guid) ||
        !Put(work, workSize, &at, &attributesLe, sizeof attributesLe) ||
        !Put(work, workSize, &at, data, kEfiTimeSize) ||
        !Put(work, workSize, &at, data + *descriptorSize, dataSize - *descriptorSize)) {
        return AUTH_FAIL(EFI_INVALID_PARAMETER);
    }
    uint32_t remaining = workSize - at;
    if (validate_pkcs7_and_get_public_key(pkcs7, pkcs7Length, work, at, record->Kind, work + at,
                                          &remaining, record->SignerHash) != 0) {
        return AUTH_FAIL(EFI_SECURITY_VIOLATION);
    }
    return EFI_SUCCESS;
}

EFI_STATUS FormatSigDB(const uint8_t* database, uint32_t size, uint8_t* keyList, uint32_t* used,
                       uint8_t* work, uint32_t workSize) {
    if (keyList == nullptr || used == nullptr || work == nullptr || keyList < work ||
        keyList > work + workSize || static_cast<uint32_t>(work + workSize - keyList) < 4) {
        return AUTH_FAIL(EFI_INVALID_PARAMETER);
    }
    const uint32_t capacity = static_cast<uint32_t>(work + workSize - keyList);
    uint32_t at = 4;
    uint32_t count = 0;
    if (database != nullptr && size != 0) {
        SigDBContext* context = nullptr;
        if (OpenSigDBContext(const_cast<uint8_t*>(database), size, size, &context) != 0) {
            return AUTH_FAIL(EFI_OUT_OF_RESOURCES);
        }
        EFI_STATUS status = EFI_SUCCESS;
        for (;;) {
            EFI_GUID type{};
            uint32_t dataSize = 0;
            int r = GetNextSignature(context, nullptr, &type, nullptr, &dataSize, 0xFFFFFFFF);
            if (r == -1) break;
            if (r != 0) {
                status = EFI_INVALID_PARAMETER;
                break;
            }
            uint32_t kind = CompareGuid(&type, &gEfiCertX509Guid)      ? KEY_KIND_CERT
                            : CompareGuid(&type, &gEfiCertRsa2048Guid) ? KEY_KIND_RSA2048
                                                                       : 0;
            if (kind == 0) {
                status = EFI_UNSUPPORTED;
                break;
            }
            if (kKeyRecordHeadSize > capacity - at ||
                dataSize > capacity - at - kKeyRecordHeadSize) {
                status = EFI_BUFFER_TOO_SMALL;
                break;
            }
            WriteU32(keyList + at, kind);
            WriteU32(keyList + at + 4, dataSize);
            CopyMem(keyList + at + kKeyRecordHeadSize,
                    context->CurrentSignature + kSignatureOwnerSize, dataSize);
            at += kKeyRecordHeadSize + dataSize;
            ++count;
        }
        CloseSigDBContext(context);
        if (status != EFI_SUCCESS) return AUTH_FAIL(status);
    }
    WriteU32(keyList, count);
    *used = at;
    return EFI_SUCCESS;
}

EFI_STATUS AppendSignatureDB(VariableTableHandle* table, const CHAR16* name, const EFI_GUID* guid,
                             uint32_t dataSize, const uint8_t* data, uint8_t* work, uint32_t* size,
                             uint8_t* appended) {
    if (table == nullptr || name == nullptr || guid == nullptr || work == nullptr ||
        size == nullptr || appended == nullptr || (dataSize != 0 && data == nullptr)) {
        return AUTH_FAIL(EFI_INVALID_PARAMETER);
    }
    *appended = 0;
    const uint32_t capacity = *size;
    uint32_t stored = capacity;
    EFI_STATUS status = GetVariableEx(table, name, guid, &stored, work, nullptr, nullptr);
    if (status != EFI_SUCCESS) return AUTH_FAIL(status);
    if (dataSize > capacity - stored) return AUTH_FAIL(EFI_OUT_OF_RESOURCES);
    SigDBContext* incoming = nullptr;
    if (OpenSigDBContext(const_cast<uint8_t*>(data), dataSize, dataSize, &incoming) != 0) {
        return AUTH_FAIL(EFI_OUT_OF_RESOURCES);
    }
    SigDBContext* merged = nullptr;
    if (OpenSigDBContext(work, stored, stored + dataSize, &merged) != 0) {
        CloseSigDBContext(incoming);
        return AUTH_FAIL(EFI_OUT_OF_RESOURCES);
    }
    uint32_t mergedSize = stored;
    status = EFI_SUCCESS;
    for (;;) {
        EFI_GUID owner{};
        EFI_GUID type{};
        uint32_t signatureSize = 0;
        int r = GetNextSignature(incoming, nullptr, nullptr, nullptr, &signatureSize, 0xFFFFFFFF);
        if (r == -1) break;
        if (r != 0) {
            status = EFI_INVALID_PARAMETER;
            break;
        }
        const uint8_t* signature = incoming->CurrentSignature;
        CopyMem(&owner, signature, sizeof owner);
        CopyMem(&type, incoming->CurrentList, sizeof type);
        const uint8_t* signatureData = signature + kSignatureOwnerSize;
        uint32_t foundSize = signatureSize;
        if (FindSignature(work, mergedSize, &owner, &type, signatureData, &foundSize) == 0 &&
            foundSize == signatureSize) {
            continue;
        }
        if (AddSignature(merged, &owner, &type, signatureData, signatureSize, &mergedSize) != 0) {
            status = EFI_INVALID_PARAMETER;
            break;
        }
        *appended = 1;
    }
    CloseSigDBContext(incoming);
    CloseSigDBContext(merged);
    if (status != EFI_SUCCESS) return AUTH_FAIL(status);
    *size = mergedSize;
    return EFI_SUCCESS;
}

EFI_STATUS CheckKeyVariableData(uint32_t kind, const uint8_t* data, uint32_t size) {
    if (kind != VAR_KIND_PK && kind != VAR_KIND_KEK) return EFI_SUCCESS;
    uint32_t used = 0;
    if (FormatSigDB(data, size, gWorkArea, &used, gWorkArea, gWorkAreaSize) != EFI_SUCCESS ||
        (kind == VAR_KIND_PK && ReadU32(gWorkArea) > 1)) {
        return AUTH_FAIL(EFI_DEVICE_ERROR);
    }
    return EFI_SUCCESS;
}

EFI_STATUS RegisterPK() {
    uint8_t* keyList = nullptr;
    bool present = false;
    EFI_STATUS status = LoadKeyList(gPKName, &keyList, &present);
    if (status != EFI_SUCCESS) return status;
    if (register_pkkey(keyList) != 0) return AUTH_FAIL(EFI_DEVICE_ERROR);
    const bool hasKey = ReadU32(keyList) != 0;
    if (hasKey && SetupModeEnabled == 1 && !TzVariablePolicyIsSecureBootDisabled()) {
        if (WriteSetupMode(0) != EFI_SUCCESS) return AUTH_FAIL(EFI_DEVICE_ERROR);
        SetupModeEnabled = 0;
    } else if (!present && SetupModeEnabled == 0) {
        if (WriteSetupMode(1) != EFI_SUCCESS) return AUTH_FAIL(EFI_DEVICE_ERROR);
        SetupModeEnabled = 1;
    }
    return EFI_SUCCESS;
}

EFI_STATUS RegisterKEK() {
    uint8_t* keyList = nullptr;
    bool present = false;
    EFI_STATUS status = LoadKeyList(gKEKName, &keyList, &present);
    if (status != EFI_SUCCESS) return status;
    return register_kekkeys(keyList) == 0 ? EFI_SUCCESS : AUTH_FAIL(EFI_DEVICE_ERROR);
}

EFI_STATUS TzDelSecBootVar() { return EFI_UNSUPPORTED; }
