#include "SetVariable.h"

#include <initializer_list>

#include "AuthenticatedVariable.h"
#include "CertVerify.h"
#include "LogRing.h"
#include "UefiLib.h"
#include "UnicodeVars.h"
#include "VariablePolicy.h"
#include "VariableRead.h"
#include "VariableState.h"

const EFI_GUID gEfiHardwareErrorVariableGuid = {
    0x414E6BDD, 0xE47B, 0x47CC, {0xB2, 0x44, 0xBB, 0x61, 0x02, 0x0C, 0xF5, 0x16}};
const EFI_GUID gMemoryOverwriteControlDataGuid = {
    0xE20939BE, 0x32D4, 0x41BE, {0xA1, 0x50, 0x89, 0x7F, 0x85, 0xD4, 0x98, 0x29}};

namespace {

constexpr uint32_t kAuthBits =
    EFI_VARIABLE_AUTHENTICATED_WRITE_ACCESS | EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS;
// The work area: the old metadata first, then the region the stored
// database is read into and merged, so a merge never reaches the metadata.
constexpr uint32_t kOldMetadataSize = 64;

bool IsGlobal(const CHAR16* name, const EFI_GUID* guid, const CHAR16* known) {
    return known != nullptr && CompareGuid(guid, &gEfiGlobalVariableGuid) &&
           StrCmp(name, known) == 0;
}

bool SecureBootOff() { return TzVariablePolicyIsSecureBootDisabled(); }

// The table id of an open table (0 for a volatile one).
uint32_t SyncIdOf(const VariableTableHandle* table) {
    for (uint32_t id : {kTableBsNvNs, kTableRtNvS, kTableRtNvNs, kTableRtNvNsHr}) {
        if (gVariableTables[id] == table) return id;
    }
    return 0;
}

VariableTableHandle* TableForClass(uint32_t attributeClass) {
    switch (attributeClass) {
        case kClassBsVNs:
            return gVariableTables[kTableBsVNs];
        case kClassBsNvNs:
            return gVariableTables[kTableBsNvNs];
        case kClassRtVNs:
            return gVariableTables[kTableRtVNs];
        case kClassRtNvNs:
            return gVariableTables[kTableRtNvNs];
        case kClassRtNvNsHr:
            return gTableCount >= kTableCountWithHwErr ? gVariableTables[kTableRtNvNsHr] : nullptr;
        case kClassRtNvS:
            return gVariableTables[kTableRtNvS];
        default:
            return nullptr;
    }
}

uint32_t MetadataSizeOf(uint32_t kind) {
    return kind == VAR_KIND_AUTHENTICATED ? kMetadataSizeSignedVariable : kMetadataSizeKeyVariable;
}

EFI_STATUS RegisterKeys(uint32_t kind, uint32_t dataSize) {
    if (kind == VAR_KIND_KEK) return RegisterKEK();
    if (kind == VAR_KIND_PK && dataSize != 0) return RegisterPK();
    return EFI_SUCCESS;
}

struct SetRequest {
    const CHAR16* Name;
    const EFI_GUID* Guid;
    uint32_t Attributes;
    uint32_t DataSize;
    const uint8_t* Data;
    uint32_t Internal;
    AuthenticationRecord Record;
    VariableTableHandle* Written;
};

// Steps after the checks of the arguments and the signature.
EFI_STATUS WriteChecked(SetRequest* r) {
    uint8_t* const oldMetadata = gWorkArea;
    uint8_t* const region = gWorkArea + kOldMetadataSize;
    const uint32_t regionSize = gWorkAreaSize - kOldMetadataSize;
    uint32_t oldAttributes = 0;
    uint32_t oldSize = 0;
    VariableTableHandle* table = nullptr;
    EFI_STATUS status = FindVariable(r->Name, r->Guid, &oldAttributes, &oldSize, nullptr, &table,
                                     kFindForSet, nullptr, nullptr);
    if (status == EFI_SUCCESS) return EFI_INVALID_PARAMETER;  // a stored empty variable
    const bool exists = status == EFI_BUFFER_TOO_SMALL;
    if (!exists && status != EFI_NOT_FOUND) return status;

    if (exists && IsGlobal(r->Name, r->Guid, gSetupModeName) && SetupModeEnabled == 0 &&
        r->Internal == 0) {
        return EFI_WRITE_PROTECTED;
    }
    if (exists && IsGlobal(r->Name, r->Guid, gSecureBootName) && SecureBootEnabled == 1) {
        return EFI_WRITE_PROTECTED;
    }
    if (exists && CompareGuid(r->Guid, &gMemoryOverwriteControlDataGuid) &&
        StrCmp(r->Name, gMemoryOverwriteRequestControlName) == 0 && !SecureBootOff() &&
        (r->Attributes != oldAttributes || r->DataSize != oldSize || r->DataSize == 0)) {
        return EFI_INVALID_PARAMETER;
    }
    const uint32_t kind = r->Record.Kind;
    const bool append = (r->Attributes & EFI_VARIABLE_APPEND_WRITE) != 0;
    const uint8_t* data = r->Data;
    uint32_t dataSize = r->DataSize;

    if (!exists) {
        if (dataSize == 0 || r->Attributes == 0) return EFI_NOT_FOUND;
        const uint32_t attributeClass = r->Attributes & ~EFI_VARIABLE_APPEND_WRITE;
        table = TableForClass(attributeClass);
        if (table == nullptr) return EFI_INVALID_PARAMETER;
        status = CheckKeyVariableData(kind, data, dataSize);
        if (status != EFI_SUCCESS) return status;
        uint32_t metadataSize = attributeClass == kClassRtNvS ? MetadataSizeOf(kind) : 0;
        status = SetVariableEx(table, r->Name, r->Guid, dataSize, data, &r->Record,
                               metadataSize != 0 ? &metadataSize : nullptr);
        if (status != EFI_SUCCESS) return status;
        r->Written = table;
        return RegisterKeys(kind, dataSize);
    }

    if (gExitBootServices != 0 && (oldAttributes & EFI_VARIABLE_RUNTIME_ACCESS) == 0) {
        return EFI_NOT_FOUND;
    }
    const bool authenticated =
        (oldAttributes & EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS) != 0;
    if ((dataSize == 0 || r->Attributes == 0) && !authenticated) {
        status = DeleteVariableEx(table, r->Name, r->Guid);
        if (status == EFI_SUCCESS) r->Written = table;
        return status;
    }
    if (authenticated && append && dataSize == 0) return EFI_SUCCESS;
    if ((r->Attributes & ~EFI_VARIABLE_APPEND_WRITE) != oldAttributes) return EFI_INVALID_PARAMETER;

    uint32_t metadataSize = 0;
    uint64_t stored = 0;
    if (authenticated) {
        // Old data into the region, old metadata before it.
        uint32_t probe = regionSize;
        metadataSize = kOldMetadataSize;
        status = GetVariableEx(table, r->Name, r->Guid, &probe, region, oldMetadata, &metadataSize);
        if (status != EFI_SUCCESS) return status;
        if (metadataSize != MetadataSizeOf(kind)) return EFI_VOLUME_CORRUPTED;
        CopyMem(&stored, oldMetadata, sizeof stored);
    }
    if (append && CompareGuid(r->Guid, &gEfiImageSecurityDatabaseGuid)) {
        uint32_t merged = regionSize;
        uint8_t appended = 0;
        status =
            AppendSignatureDB(table, r->Name, r->Guid, dataSize, data, region, &merged, &appended);
        if (status != EFI_SUCCESS) return status;
        data = region;
        dataSize = merged;
    }
    if (authenticated) {
        // An append keeps the later of the two stamps.
        if (r->Record.TimeStamp <= stored) {
            if (append) {
                r->Record.TimeStamp = stored;
            } else if (!SecureBootOff()) {
                return EFI_SECURITY_VIOLATION;
            }
        }
        if (kind == VAR_KIND_AUTHENTICATED &&
            CompareMem(oldMetadata + 8, r->Record.SignerHash, sizeof r->Record.SignerHash) != 0 &&
            !TzVariablePolicyIsPrivAuthVarProtectionDisabled()) {
            return EFI_SECURITY_VIOLATION;
        }
    }
    if (dataSize != 0) {
        status = CheckKeyVariableData(kind, data, dataSize);
        if (status != EFI_SUCCESS) return status;
        status = SetVariableEx(table, r->Name, r->Guid, dataSize, data, &r->Record,
                               metadataSize != 0 ? &metadataSize : nullptr);
    } else {
        status = DeleteVariableEx(table, r->Name, r->Guid);
    }
    if (status != EFI_SUCCESS) return status;
    r->Written = table;
    return RegisterKeys(kind, kind == VAR_KIND_PK ? 1 : dataSize);
}

}  // namespace

bool IsHwErrRecVariable(const CHAR16* name, const EFI_GUID* guid) {
    static const char kPrefix[] = "HwErrRec";
    if (name == nullptr || guid == nullptr || !CompareGuid(guid, &gEfiHardwareErrorVariableGuid) ||
        StrnLenS(name, 13) != 12) {
        return false;
    }
    for (int i = 0; i < 8; ++i) {
        if (name[i] != static_cast<CHAR16>(kPrefix[i])) return false;
    }
    for (int i = 8; i < 12; ++i) {
        if (VarCheckUefiIsHexaDecimalDigitCharacter(name[i]) == 0) return false;
    }
    return true;
}

EFI_STATUS CheckParams(const CHAR16* name, const EFI_GUID* guid, uint32_t attributes,
                       uint32_t dataSize, const void* data, uint32_t* syncTableId,
                       uint32_t* reserved) {
    if (name == nullptr || guid == nullptr || syncTableId == nullptr || reserved == nullptr ||
        name[0] == 0 || (dataSize != 0 && data == nullptr)) {
        return EFI_INVALID_PARAMETER;
    }
    if ((attributes & EFI_VARIABLE_HARDWARE_ERROR_RECORD) != 0 &&
        (gTableCount < kTableCountWithHwErr || !IsHwErrRecVariable(name, guid))) {
        return EFI_INVALID_PARAMETER;
    }
    const uint32_t access =
        attributes & (EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS);
    if (access == EFI_VARIABLE_RUNTIME_ACCESS) return EFI_INVALID_PARAMETER;
    bool checkAuthentication = true;
    if (gExitBootServices != 0) {
        if ((attributes & EFI_VARIABLE_RUNTIME_ACCESS) != 0 &&
            (attributes & EFI_VARIABLE_NON_VOLATILE) == 0 &&
            !IsGlobal(name, guid, gSetupModeName)) {
            return EFI_WRITE_PROTECTED;
        }
        if (attributes == 0) {
            checkAuthentication = false;
        } else if ((attributes & EFI_VARIABLE_RUNTIME_ACCESS) == 0) {
            return EFI_INVALID_PARAMETER;
        }
    }
    if (checkAuthentication) {
        if ((attributes & kAuthBits) != 0 && dataSize == 0 && !SecureBootOff()) {
            return EFI_SECURITY_VIOLATION;
        }
        if (access == EFI_VARIABLE_BOOTSERVICE_ACCESS &&
            (attributes & EFI_VARIABLE_NON_VOLATILE) != 0 && (attributes & kAuthBits) != 0) {
            return EFI_UNSUPPORTED;
        }
    }
    constexpr uint32_t kSpecialNeeds = EFI_VARIABLE_RUNTIME_ACCESS | EFI_VARIABLE_NON_VOLATILE |
                                       EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS;
    if (IsSpecialVar(name, StrSize(name), guid, nullptr) &&
        (attributes & kSpecialNeeds) != kSpecialNeeds) {
        return EFI_INVALID_PARAMETER;
    }
    return EFI_SUCCESS;
}

EFI_STATUS TzSetVariable(const CHAR16* name, const EFI_GUID* guid, uint32_t attributes,
                         uint32_t dataSize, const void* data, uint32_t* syncTableId,
                         uint32_t* reserved, uint32_t internal) {
    EFI_STATUS status = CheckParams(name, guid, attributes, dataSize, data, syncTableId, reserved);
    SetRequest r{name,     guid, attributes, dataSize, static_cast<const uint8_t*>(data),
                 internal, {},   nullptr};
    if (status == EFI_SUCCESS && gWorkArea == nullptr) status = EFI_OUT_OF_RESOURCES;
    EFI_STATUS authStatus = EFI_SUCCESS;
    if (status == EFI_SUCCESS) {
        uint32_t descriptorSize = 0;
        authStatus = AuthenticateVariable(name, guid, attributes, dataSize, r.Data, gWorkArea,
                                          gWorkAreaSize, &descriptorSize, &r.Record);
        if (authStatus == EFI_SUCCESS) {
            if (descriptorSize > dataSize) {
                status = EFI_INVALID_PARAMETER;
            } else {
                r.Data += descriptorSize;
                r.DataSize -= descriptorSize;
            }
        }
    }
    if (status == EFI_SUCCESS) status = TzVariablePolicyCheck(name, guid, attributes, r.DataSize);
    if (status == EFI_SUCCESS && authStatus != EFI_SUCCESS && !SecureBootOff()) status = authStatus;
    if (status == EFI_SUCCESS) status = WriteChecked(&r);
    if (status == EFI_SUCCESS && r.Written != nullptr) {
        if (r.Written == gVariableTables[kTableRtVNs] && IsGlobal(name, guid, gSecureBootName) &&
            r.DataSize != 0 && !SecureBootOff()) {
            SecureBootEnabled = r.Data[0];
        }
        const uint32_t id = SyncIdOf(r.Written);
        *syncTableId = id;
        if (id != 0) {
            gTableChanged[id] = 1;
            if (gExitBootServices != 0) {
                status = SyncTable(r.Written);
                if (status == EFI_SUCCESS) gTableChanged[id] = 0;
            }
        }
    }
    if (status != EFI_SUCCESS) {
        if (syncTableId != nullptr) *syncTableId = 0;
        if (reserved != nullptr) *reserved = 0;
        VAULTRA_LOG_STATUS(status);
    }
    return status;
}
