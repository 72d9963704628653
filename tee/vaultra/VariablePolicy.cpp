#include "VariablePolicy.h"

#include <initializer_list>

#include "LogRing.h"
#include "SetVariable.h"
#include "UefiLib.h"
#include "UnicodeVars.h"
#include "VariableRead.h"
#include "VariableState.h"
#include "VariableTable.h"
#include "tvex/tvex.h"

namespace {

constexpr uint32_t kPolicyTableClass = 0x1;
constexpr uint32_t kExactTableSize = 0x6000;
constexpr uint32_t kWildcardTableSize = 0x4000;
constexpr uint32_t kInitBlockMaxVersion = 0x10000;

struct PolicyTableCounters {
    uint16_t Count;
    uint16_t Used;
    uint16_t Free;
};

struct PolicyEngine {
    VariableTableHandle* Exact;
    VariableTableHandle* Wildcard;
    uint8_t* EntryBuffer;  // 512 bytes
    CHAR16* NameBuffer;    // 128 bytes
    PolicyTableCounters ExactCounters;
    PolicyTableCounters WildcardCounters;
    uint8_t State;
    uint8_t Errors;
    CHAR16 EmptyName[1];
};

PolicyEngine gPolicy = {};

bool IsHexDigit(CHAR16 c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

EFI_STATUS Fail(EFI_STATUS status, int site) {
    if (status == EFI_OUT_OF_RESOURCES) gPolicy.Errors |= kPolicyErrOutOfResources;
    if (status == EFI_VOLUME_CORRUPTED) gPolicy.Errors |= kPolicyErrCorruptedEntry;
    LogSiteLine("VariablePolicy", site, "ERR:0x%08x\r\n", static_cast<unsigned>(status));
    return status;
}
#define POLICY_FAIL(status) Fail((status), __LINE__)

// Size with terminator of a UCS-2 string within `bytes` bytes.
size_t BoundedSize(const uint8_t* at, uint32_t bytes) {
    return StrnSizeS(reinterpret_cast<const CHAR16*>(at), bytes / 2);
}

bool HasHash(const uint8_t* at, uint32_t bytes) {
    for (uint32_t i = 0; i + 1 < bytes; i += 2) {
        if (ReadU16(at + i) == '#') return true;
    }
    return false;
}

// The checks every entry passes, at registration and whenever it is fetched.
EFI_STATUS ValidateEntry(const uint8_t* entry) {
    uint32_t version = ReadU32(entry);
    uint32_t size = ReadU16(entry + 4);
    uint32_t nameOffset = ReadU16(entry + 6);
    uint32_t minSize = ReadU32(entry + 24);
    uint32_t maxSize = ReadU32(entry + 28);
    uint8_t lockType = entry[40];
    if (version > kPolicyEntryMaxVersion) return EFI_INCOMPATIBLE_VERSION;
    if (size < kPolicyEntryHeadSize || nameOffset < kPolicyEntryHeadSize || nameOffset > size ||
        maxSize < minSize || maxSize == 0 || lockType > kPolicyLockOnVarState) {
        return EFI_INVALID_PARAMETER;
    }
    if (size > kPolicyEntryMaxSize) return EFI_OUT_OF_RESOURCES;
    if (lockType == kPolicyLockOnVarState) {
        if (size <= 61 || nameOffset <= 61) return EFI_INVALID_PARAMETER;
        uint32_t stateBytes = nameOffset - kPolicyLockStateHeadSize;
        if (stateBytes > kPolicyNameMaxSize) return EFI_OUT_OF_RESOURCES;
        const uint8_t* stateName = entry + kPolicyLockStateHeadSize;
        if (stateBytes == 0 || stateBytes % 2 != 0 ||
            BoundedSize(stateName, stateBytes) != stateBytes || ReadU16(stateName) == 0 ||
            HasHash(stateName, stateBytes)) {
            return EFI_INVALID_PARAMETER;
        }
    } else if (nameOffset != kPolicyEntryHeadSize) {
        return EFI_INVALID_PARAMETER;
    }
    uint32_t nameBytes = size - nameOffset;
    if (nameBytes == 0) return EFI_SUCCESS;
    if (nameBytes > kPolicyNameMaxSize) return EFI_OUT_OF_RESOURCES;
    const uint8_t* name = entry + nameOffset;
    if (nameBytes % 2 != 0 || BoundedSize(name, nameBytes) != nameBytes || ReadU16(name) == 0) {
        return EFI_INVALID_PARAMETER;
    }
    if (HasHash(name, nameBytes)) {
        uint32_t length = nameBytes / 2 - 1;
        if (length >= 5) {
            for (uint32_t i = length - 4; i < length; ++i) {
                if (IsHexDigit(ReadU16(name + 2 * i))) return EFI_INVALID_PARAMETER;
            }
        }
    }
    return EFI_SUCCESS;
}

// The name of a policy entry, or the empty name when it has none.
const CHAR16* EntryName(const uint8_t* entry) {
    uint32_t size = ReadU16(entry + 4);
    uint32_t nameOffset = ReadU16(entry + 6);
    return nameOffset == size ? gPolicy.EmptyName
                              : reinterpret_cast<const CHAR16*>(entry + nameOffset);
}

// Reads a variable with a one-byte buffer.
EFI_STATUS ProbeVariable(const CHAR16* name, const EFI_GUID* guid, uint8_t* byte, uint32_t* size) {
    uint32_t attributes = 0;
    *size = 1;
    return TzGetVariable(name, guid, &attributes, size, byte);
}

EFI_STATUS InternalCheckPolicyInTable(VariableTableHandle* table, const CHAR16* keyName,
                                      const CHAR16* variableName, const EFI_GUID* guid,
                                      uint32_t attributes, uint32_t dataSize) {
    uint32_t entrySize = kPolicyEntryMaxSize;
    EFI_STATUS status =
        GetVariableEx(table, keyName, guid, &entrySize, gPolicy.EntryBuffer, nullptr, nullptr);
    if (status == EFI_NOT_FOUND) return status;
    if (status != EFI_SUCCESS) {
        gPolicy.Errors |= kPolicyErrRead;
        return POLICY_FAIL(status);
    }
    const uint8_t* entry = gPolicy.EntryBuffer;
    if (entrySize < kPolicyEntryHeadSize || ValidateEntry(entry) != EFI_SUCCESS ||
        ReadU16(entry + 4) != entrySize) {
        return POLICY_FAIL(EFI_VOLUME_CORRUPTED);
    }
    uint32_t minSize = ReadU32(entry + 24);
    uint32_t maxSize = ReadU32(entry + 28);
    uint32_t mustHave = ReadU32(entry + 32);
    uint32_t mustNot = ReadU32(entry + 36);
    if ((dataSize != 0 && dataSize < minSize) || dataSize > maxSize ||
        (attributes & mustHave) != mustHave || (attributes & mustNot) != 0) {
        return POLICY_FAIL(EFI_WRITE_PROTECTED);
    }
    uint8_t byte = 0;
    uint32_t size = 0;
    switch (entry[40]) {
        case kPolicyLockNone:
            return EFI_SUCCESS;
        case kPolicyLockNow:
            return POLICY_FAIL(EFI_WRITE_PROTECTED);
        case kPolicyLockOnCreate: {
            // The variable's own name: under a wildcard key ("Drv####") no
            // variable of the key's name exists, and the lock would never hold.
            status = ProbeVariable(variableName, guid, &byte, &size);
            if (status == EFI_SUCCESS || status == EFI_BUFFER_TOO_SMALL) {
                return POLICY_FAIL(EFI_WRITE_PROTECTED);
            }
            if (status == EFI_NOT_FOUND) return EFI_SUCCESS;
            gPolicy.Errors |= kPolicyErrStateVariableRead;
            return POLICY_FAIL(status);
        }
        case kPolicyLockOnVarState: {
            EFI_GUID stateGuid;
            CopyMem(&stateGuid, entry + 44, sizeof stateGuid);
            // The state name is copied out so that it is aligned.
            CHAR16 stateName[kPolicyNameMaxSize / 2];
            CopyMem(stateName, entry + kPolicyLockStateHeadSize,
                    ReadU16(entry + 6) - kPolicyLockStateHeadSize);
            status = ProbeVariable(stateName, &stateGuid, &byte, &size);
            if (status == EFI_BUFFER_TOO_SMALL || status == EFI_NOT_FOUND) return EFI_SUCCESS;
            if (status == EFI_SUCCESS) {
                return byte == entry[60] ? POLICY_FAIL(EFI_WRITE_PROTECTED) : EFI_SUCCESS;
            }
            gPolicy.Errors |= kPolicyErrStateVariableRead;
            return POLICY_FAIL(status);
        }
        default:
            return POLICY_FAIL(EFI_VOLUME_CORRUPTED);
    }
}

void UpdateCounters(VariableTableHandle* table, PolicyTableCounters* counters, uint32_t size) {
    uint64_t remaining = 0;
    uint64_t maximum = 0;
    ++counters->Count;
    counters->Used = static_cast<uint16_t>(counters->Used + size);
    if (GetTableStat(table, nullptr, &remaining, &maximum) == EFI_SUCCESS) {
        counters->Free = static_cast<uint16_t>(remaining);
    }
}

struct DumpCursor {
    uint8_t* At;
};

bool DumpEntry(const uint8_t* data, uint32_t size, void* context) {
    auto* cursor = static_cast<DumpCursor*>(context);
    CopyMem(cursor->At, data, size);
    cursor->At += size;
    return true;
}

// SetupMode = 1 and SecureBoot = 0, written as the application's own.
EFI_STATUS WriteDisabledModes() {
    const uint8_t setupMode = 1;
    const uint8_t secureBoot = 0;
    uint32_t syncId = 0;
    uint32_t reserved = 0;
    constexpr uint32_t kAttributes = EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
    EFI_STATUS status = TzSetVariable(gSetupModeName, &gEfiGlobalVariableGuid, kAttributes, 1,
                                      &setupMode, &syncId, &reserved, 1);
    if (status != EFI_SUCCESS) return status;
    return TzSetVariable(gSecureBootName, &gEfiGlobalVariableGuid, kAttributes, 1, &secureBoot,
                         &syncId, &reserved, 1);
}

}  // namespace

EFI_STATUS TzVariablePolicyInitialize(const void* parameterBlock, uint32_t size) {
    if (parameterBlock == nullptr) return POLICY_FAIL(EFI_INVALID_PARAMETER);
    if ((gPolicy.State & kPolicyInitialised) != 0) return EFI_SUCCESS;
    InitLogBuffer();
    const auto* block = static_cast<const uint8_t*>(parameterBlock);
    uint32_t version = size >= 4 ? ReadU32(block) : 0;
    if (version > kInitBlockMaxVersion && version != kInitBlockVersionWithPolicyFlags) {
        VAULTRA_LOG("WARN:VarInit ver mismatch.S-0x%x.NS-0x%x\r\n",
                    kInitBlockVersionWithPolicyFlags, version);
    }
    if (size >= kInitBlockSizeWithPolicyFlags && version >= kInitBlockVersionWithPolicyFlags) {
        uint32_t flags = ReadU32(block + kInitBlockPolicyFlagsOffset);
        if ((flags & kPolicyFlagSecureBootOff) != 0) {
            gPolicy.State |= kPolicySecureBootOffWhenDisabled;
        }
        if ((flags & kPolicyFlagPrivAuthOff) != 0) gPolicy.State |= kPolicyPrivAuthOffWhenDisabled;
    }
    EFI_STATUS status = FormatTable(&gPolicy.Exact, nullptr, 1, kPolicyTableClass, kExactTableSize);
    if (status == EFI_SUCCESS) {
        status = FormatTable(&gPolicy.Wildcard, nullptr, 1, kPolicyTableClass, kWildcardTableSize);
    }
    if (status != EFI_SUCCESS) {
        ReleaseTable(&gPolicy.Exact);
        ReleaseTable(&gPolicy.Wildcard);
        return POLICY_FAIL(status);
    }
    gPolicy.EntryBuffer = static_cast<uint8_t*>(tvex_malloc(kPolicyEntryMaxSize));
    gPolicy.NameBuffer = static_cast<CHAR16*>(tvex_malloc(kPolicyNameMaxSize));
    if (gPolicy.EntryBuffer == nullptr || gPolicy.NameBuffer == nullptr) {
        tvex_free(gPolicy.EntryBuffer);
        tvex_free(gPolicy.NameBuffer);
        gPolicy.EntryBuffer = nullptr;
        gPolicy.NameBuffer = nullptr;
        ReleaseTable(&gPolicy.Exact);
        ReleaseTable(&gPolicy.Wildcard);
        return POLICY_FAIL(EFI_OUT_OF_RESOURCES);
    }
    for (PolicyTableCounters* c : {&gPolicy.ExactCounters, &gPolicy.WildcardCounters}) {
        *c = PolicyTableCounters{};
    }
    gPolicy.ExactCounters.Free = static_cast<uint16_t>(kExactTableSize - kVariableTableHeaderSize);
    gPolicy.WildcardCounters.Free =
        static_cast<uint16_t>(kWildcardTableSize - kVariableTableHeaderSize);
    gPolicy.State |= kPolicyInitialised | kPolicyEnforcing;
    return EFI_SUCCESS;
}

EFI_STATUS TzVariablePolicyRegister(const void* entryBytes) {
    if (entryBytes == nullptr) return POLICY_FAIL(EFI_INVALID_PARAMETER);
    if ((gPolicy.State & kPolicyInitialised) == 0) return POLICY_FAIL(EFI_NOT_READY);
    if ((gPolicy.State & kPolicyLocked) != 0) return POLICY_FAIL(EFI_WRITE_PROTECTED);
    const auto* entry = static_cast<const uint8_t*>(entryBytes);
    EFI_STATUS status = ValidateEntry(entry);
    if (status != EFI_SUCCESS) return POLICY_FAIL(status);
    uint32_t size = ReadU16(entry + 4);
    uint32_t nameOffset = ReadU16(entry + 6);
    bool wildcard = nameOffset == size || HasHash(entry + nameOffset, size - nameOffset);
    VariableTableHandle* table = wildcard ? gPolicy.Wildcard : gPolicy.Exact;
    PolicyTableCounters* counters = wildcard ? &gPolicy.WildcardCounters : &gPolicy.ExactCounters;
    // The name is copied out of the caller's bytes so it is aligned.
    CHAR16 name[kPolicyNameMaxSize / 2] = {};
    CopyMem(name, EntryName(entry), size - nameOffset);
    EFI_GUID guid;
    CopyMem(&guid, entry + 8, sizeof guid);
    uint32_t probe = 0;
    status = GetVariableEx(table, name, &guid, &probe, nullptr, nullptr, nullptr);
    if (status != EFI_NOT_FOUND) return POLICY_FAIL(EFI_ALREADY_STARTED);
    status = SetVariableEx(table, name, &guid, size, entry, nullptr, nullptr);
    if (status != EFI_SUCCESS) {
        gPolicy.Errors |= kPolicyErrAdd;
        return POLICY_FAIL(status);
    }
    UpdateCounters(table, counters, size);
    return EFI_SUCCESS;
}

EFI_STATUS TzVariablePolicyCheck(const CHAR16* name, const EFI_GUID* guid, uint32_t attributes,
                                 uint32_t dataSize) {
    if (name == nullptr || guid == nullptr) return POLICY_FAIL(EFI_INVALID_PARAMETER);
    if ((gPolicy.State & kPolicyEnforcing) == 0) return EFI_SUCCESS;
    EFI_STATUS status =
        InternalCheckPolicyInTable(gPolicy.Exact, name, name, guid, attributes, dataSize);
    if (status != EFI_NOT_FOUND) return status;
    size_t nameSize = StrSize(name);
    if (nameSize > kPolicyNameMaxSize) return POLICY_FAIL(EFI_OUT_OF_RESOURCES);
    CopyMem(gPolicy.NameBuffer, name, nameSize);
    size_t length = nameSize / 2 - 1;
    if (length > 4) {
        for (size_t i = length - 4; i < length; ++i) {
            if (IsHexDigit(gPolicy.NameBuffer[i])) gPolicy.NameBuffer[i] = '#';
        }
    }
    status = InternalCheckPolicyInTable(gPolicy.Wildcard, gPolicy.NameBuffer, name, guid,
                                        attributes, dataSize);
    if (status != EFI_NOT_FOUND) return status;
    status = InternalCheckPolicyInTable(gPolicy.Wildcard, gPolicy.EmptyName, name, guid, attributes,
                                        dataSize);
    return status == EFI_NOT_FOUND ? EFI_SUCCESS : status;
}

EFI_STATUS TzVariablePolicyDump(void* buffer, uint32_t* size) {
    if (size == nullptr || (*size != 0 && buffer == nullptr)) {
        return POLICY_FAIL(EFI_INVALID_PARAMETER);
    }
    uint32_t total =
        static_cast<uint32_t>(gPolicy.ExactCounters.Used) + gPolicy.WildcardCounters.Used;
    if (*size < total) {
        *size = total;
        return POLICY_FAIL(EFI_BUFFER_TOO_SMALL);
    }
    DumpCursor cursor{static_cast<uint8_t*>(buffer)};
    for (VariableTableHandle* table : {gPolicy.Exact, gPolicy.Wildcard}) {
        if (table == nullptr) continue;
        EFI_STATUS status = ForEachVariableData(table, DumpEntry, &cursor);
        if (status != EFI_SUCCESS) {
            gPolicy.Errors |= kPolicyErrEnumeration;
            return POLICY_FAIL(status);
        }
    }
    *size = total;
    return EFI_SUCCESS;
}

EFI_STATUS TzVariablePolicyIsEnabled(uint8_t* enabled) {
    if (enabled == nullptr) return POLICY_FAIL(EFI_INVALID_PARAMETER);
    *enabled = (gPolicy.State & kPolicyEnforcing) != 0 ? 1 : 0;
    return EFI_SUCCESS;
}

EFI_STATUS TzVariablePolicyLock() {
    if ((gPolicy.State & kPolicyLocked) != 0) return EFI_SUCCESS;
    VAULTRA_LOG("EXTLOCKREQ\r\n");
    gPolicy.State |= kPolicyLocked | kPolicyLockByCommand;
    return EFI_SUCCESS;
}

EFI_STATUS TzVariablePolicyDisable() {
    if ((gPolicy.State & kPolicyLocked) != 0) return POLICY_FAIL(EFI_WRITE_PROTECTED);
    if ((gPolicy.State & kPolicyEnforcing) == 0) return POLICY_FAIL(EFI_ALREADY_STARTED);
    gPolicy.State = static_cast<uint8_t>(gPolicy.State & ~kPolicyEnforcing);
    if ((gPolicy.State & kPolicySecureBootOffWhenDisabled) == 0) return EFI_SUCCESS;
    SecureBootEnabled = 0;
    SetupModeEnabled = 1;
    EFI_STATUS status = WriteDisabledModes();
    return status == EFI_SUCCESS ? status : POLICY_FAIL(status);
}

EFI_STATUS TzVariablePolicyExitBootServices() {
    gPolicy.State |= kPolicyLocked | kPolicyExitBootServicesSeen;
    return EFI_SUCCESS;
}

bool TzVariablePolicyIsSecureBootDisabled() {
    return (gPolicy.State & kPolicyEnforcing) == 0 &&
           (gPolicy.State & kPolicySecureBootOffWhenDisabled) != 0;
}

bool TzVariablePolicyIsPrivAuthVarProtectionDisabled() {
    return (gPolicy.State & kPolicyEnforcing) == 0 &&
           (gPolicy.State & kPolicyPrivAuthOffWhenDisabled) != 0;
}

uint8_t VariablePolicyStateFlags() { return gPolicy.State; }
uint8_t VariablePolicyErrorFlags() { return gPolicy.Errors; }

void VariablePolicyResetForTesting() {
    ReleaseTable(&gPolicy.Exact);
    ReleaseTable(&gPolicy.Wildcard);
    tvex_free(gPolicy.EntryBuffer);
    tvex_free(gPolicy.NameBuffer);
    gPolicy = PolicyEngine{};
}
