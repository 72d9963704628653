#include "VariableInitialize.h"

#include <initializer_list>

#include "AuthenticatedVariable.h"
#include "Crc32.h"
#include "InitParameterBlock.h"
#include "LoadAddress.h"
#include "LogRing.h"
#include "SetVariable.h"
#include "StoragePartition.h"
#include "UefiLib.h"
#include "UnicodeVars.h"
#include "tvex/tvex.h"

const EFI_GUID gPelkTokenSpaceGuid = {
    0x882F8C2B, 0x9646, 0x435F, {0x8D, 0xE5, 0xF2, 0x08, 0xFF, 0x80, 0xC1, 0xBD}};

TableInfoEntry TableInfoArray[kTableSlotCount] = {};
VariableInitState gVariableInit = {};

namespace {

constexpr uint32_t kTableInfoDeviceId = 3;
constexpr uint32_t kDefaultPartitionType = 3;
constexpr uint32_t kKnownPartitionType = 11;
constexpr uint32_t kMaxPartitionType = 8;
constexpr uint32_t kExpectedTableCount = kTableSlotCount;
constexpr uint32_t kMinTableCount = 4;
constexpr uint32_t kVolatileTableSectors = 48;
constexpr uint32_t kMemoryTableSectors = 126;
constexpr uint32_t kSectorSize = 512;
constexpr uint32_t kInfoVariableClass = EFI_VARIABLE_BOOTSERVICE_ACCESS;
constexpr uint32_t kSetupModeClass = EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

// Device 3 reporting this partition GUID keeps its tables in partitions of
// type 11 under the second GUID.
const EFI_GUID kKnownDeviceGuid = {
    0x5E463172, 0xD0AC, 0x4DD4, {0x91, 0xB8, 0xCD, 0x3E, 0xE1, 0x28, 0x15, 0x79}};
const EFI_GUID kKnownPartitionGuid = {
    0x165BD6BC, 0x9250, 0x4AC8, {0x95, 0xA7, 0xA9, 0x3F, 0x4A, 0x44, 0x00, 0x66}};

// Secure-state bits: secure boot is on when the first four are clear and
// the last is set.
constexpr uint64_t kSecureStateOffBits = 0x1 | 0x2 | 0x4 | 0x20;
constexpr uint64_t kSecureStateOnBit = 0x40;

struct NonVolatileTable {
    uint32_t Id;
    uint32_t AttributeClass;
    const char* FallbackLine;
};

// The order in which the non-volatile tables are set up.
constexpr NonVolatileTable kNonVolatileTables[] = {
    {kTableRtNvNs, kClassRtNvNs, "RT_NV_NS Vol\r\n"},
    {kTableRtNvS, kClassRtNvS, "RT_NV_S Vol\r\n"},
    {kTableBsNvNs, kClassBsNvNs, "BS_NV_NS Vol\r\n"},
    {kTableRtNvNsHr, kClassRtNvNsHr, "RT_NV_NS_HR Vol\r\n"},
};

bool HasHwErrTable() { return gTableCount >= kTableCountWithHwErr; }

bool AllTablesOpen() {
    for (uint32_t id : {kTableBsVNs, kTableRtVNs, kTableBsNvNs, kTableRtNvS, kTableRtNvNs}) {
        if (gVariableTables[id] == nullptr) return false;
    }
    return !HasHwErrTable() || gVariableTables[kTableRtNvNsHr] != nullptr;
}

EFI_STATUS SetInfoVariable(const CHAR16* name, uint32_t size, const void* data) {
    uint32_t syncTableId = 0, reserved = 0;
    return TzSetVariable(name, &gPelkTokenSpaceGuid, kInfoVariableClass, size, data, &syncTableId,
                         &reserved, 0);
}

}  // namespace

uint8_t FallbackBitOf(uint32_t tableId) {
    switch (tableId) {
        case kTableRtNvS:
            return kFallbackRtNvS;
        case kTableRtNvNs:
            return kFallbackRtNvNs;
        case kTableBsNvNs:
            return kFallbackBsNvNs;
        case kTableRtNvNsHr:
            return kFallbackRtNvNsHr;
        default:
            return 0;
    }
}

void InitTableInfoArray() {
    EFI_GUID deviceGuid{};
    tvex_stor_handle device{};
    if (tvex_stor_device_init(kTableInfoDeviceId,
                              reinterpret_cast<const uint8_t*>(&gVariableInit.DefaultPartitionGuid),
                              &device) == 0 &&
        (device.word[0] != 0 || device.word[1] != 0)) {
        tvex_stor_device_info info{};
        if (tvex_stor_device_get_info(&device, &info) == 0) {
            CopyMem(&deviceGuid, info.partition_guid, sizeof deviceGuid);
        }
    }
    const bool known = CompareGuid(&deviceGuid, &kKnownDeviceGuid);
    if (!known && !IsZeroBuffer(&deviceGuid, sizeof deviceGuid)) {
        VAULTRA_LOG("ERR:unknown guid\r\n");
    }
    for (uint32_t i = 0; i < kTableSlotCount; ++i) {
        TableInfoArray[i].PartitionType = known ? kKnownPartitionType : kDefaultPartitionType;
        TableInfoArray[i].PartitionGuid = known ? kKnownPartitionGuid : EFI_GUID{};
        TableInfoArray[i].TableIndex = i;
    }
}

uint8_t IsQZSecureBootEnabled() {
    uint64_t flags = 0;
    if (tvex_get_secure_state(&flags) != 0) {
        VAULTRA_LOG("ERR:GetSecureState\r\n");
        return 1;
    }
    return (flags & kSecureStateOffBits) == 0 && (flags & kSecureStateOnBit) != 0 ? 1 : 0;
}

EFI_STATUS VariableSetInitVars() {
    if (!AllTablesOpen()) return EFI_SUCCESS;
    gVariableInit.VarTableInit = 1;
    EFI_STATUS status = SetInfoVariable(gVarTableInitName, 1, &gVariableInit.VarTableInit);
    if (status == EFI_SUCCESS) {
        uint8_t address[8];
        const uint64_t loadAddress = ApplicationLoadAddress();
        WriteU32(address, static_cast<uint32_t>(loadAddress));
        WriteU32(address + 4, static_cast<uint32_t>(loadAddress >> 32));
        status = SetInfoVariable(gVaultraLoadAddrName, sizeof address, address);
    }
    if (status == EFI_SUCCESS && gVariableInit.FallbackBits != 0) {
        status = SetInfoVariable(gVolatileTablesName, 1, &gVariableInit.FallbackBits);
    }
    if (status != EFI_SUCCESS) VAULTRA_LOG_STATUS(status);
    return status;
}

EFI_STATUS VariableInitializeVolatile(VariableTableHandle** table, uint32_t attributeClass,
                                      uint32_t sectors) {
    EFI_STATUS status = FormatTable(table, nullptr, 1, attributeClass, kSectorSize * sectors);
    if (status != EFI_SUCCESS) return status;
    return VariableSetInitVars();
}

EFI_STATUS VariableInitializeNonVolatile(VariableTableHandle** table, const TableInfoEntry* entry,
                                         uint32_t attributeClass, uint32_t* changed) {
    if (*table != nullptr) return VariableSetInitVars();
    gStorageDetail = 0;
    EFI_STATUS status = OpenTable(table, entry);
    if (status != EFI_SUCCESS &&
        (gStorageDetail == kDetailBlankImage || gStorageDetail == kDetailBlankPartition)) {
        status = FormatTable(table, entry, 0, attributeClass, 0);
        if (status == EFI_SUCCESS) *changed = 1;
    }
    if (status != EFI_SUCCESS) return status;
    if (entry->TableIndex == kTableRtNvS) {
        status = RegisterPK();
        if (status == EFI_SUCCESS) status = RegisterKEK();
        if (status != EFI_SUCCESS) return status;
    }
    return VariableSetInitVars();
}

EFI_STATUS TzVariableInitialize(const void* parameterBlock) {
    if (gVariableInit.Initialized != 0) return EFI_INVALID_PARAMETER;
    InitTableInfoArray();
    if (IsQZSecureBootEnabled() == 0) {
        if (parameterBlock == nullptr) return EFI_INVALID_PARAMETER;
        // Only entries within the size the block's version is read to are
        // copied over the defaults.
        const auto* block = static_cast<const uint8_t*>(parameterBlock);
        const uint32_t version = ReadU32(block + initblock::kVersion);
        const uint32_t count = ReadU32(block + initblock::kTableCount);
        if (version != initblock::kVersion10002) {
            VAULTRA_LOG("WARN:VarInit ver mismatch.S-0x%x.NS-0x%x\r\n", initblock::kVersion10002,
                        version);
        }
        if (count != kExpectedTableCount) {
            VAULTRA_LOG("ERR:Table mismatch NS %d, S %d\r\n", static_cast<int>(count),
                        static_cast<int>(kExpectedTableCount));
        }
        const uint32_t given = count < kExpectedTableCount ? count : kExpectedTableCount;
        gTableCount = given;
        if (gTableCount < kMinTableCount) {
            VAULTRA_LOG("ERR: Unexpected TableInfoArraySize :%d !\r\n",
                        static_cast<int>(gTableCount));
            gTableCount = kMinTableCount;
            VAULTRA_LOG("Forcing TableInfoArraySize to :%d\r\n", static_cast<int>(gTableCount));
        }
        const uint32_t readable = initblock::ReadableSize(version);
        for (uint32_t i = 0; i < given; ++i) {
            const uint32_t offset = initblock::kEntries + i * initblock::kEntrySize;
            if (offset + initblock::kEntrySize > readable) break;
            TableInfoEntry entry;
            CopyMem(&entry, block + offset, sizeof entry);
            if (entry.PartitionType > kMaxPartitionType) {
                VAULTRA_LOG("ERR:Invalid PartitionType\r\n");
            }
            if (entry.TableIndex != i) return EFI_INVALID_PARAMETER;
            TableInfoArray[i] = entry;
        }
    }
    BuildCrcTable();
    if (gWorkArea == nullptr) {
        gWorkArea = static_cast<uint8_t*>(tvex_malloc(kWorkAreaSize));
        if (gWorkArea == nullptr) return EFI_OUT_OF_RESOURCES;
        gWorkAreaSize = kWorkAreaSize;
    }
    EFI_STATUS status = VariableInitializeVolatile(&gVariableTables[kTableBsVNs], kClassBsVNs,
                                                   kVolatileTableSectors);
    if (status == EFI_SUCCESS) {
        status = VariableInitializeVolatile(&gVariableTables[kTableRtVNs], kClassRtVNs,
                                            kVolatileTableSectors);
    }
    if (status != EFI_SUCCESS) return status;

    SetupModeEnabled = 1;
    const uint8_t one = 1;
    uint32_t syncTableId = 0, reserved = 0;
    status = TzSetVariable(gSetupModeName, &gEfiGlobalVariableGuid, kSetupModeClass, 1, &one,
                           &syncTableId, &reserved, 1);
    if (status != EFI_SUCCESS) return status;
    gVariableInit.VarTableInit = 0;
    status = SetInfoVariable(gVarTableInitName, 1, &gVariableInit.VarTableInit);
    if (status != EFI_SUCCESS) return status;

    for (const NonVolatileTable& t : kNonVolatileTables) {
        if (t.Id == kTableRtNvNsHr && !HasHwErrTable()) continue;
        VariableTableHandle** table = &gVariableTables[t.Id];
        status = VariableInitializeNonVolatile(table, &TableInfoArray[t.Id], t.AttributeClass,
                                               &gTableChanged[t.Id]);
        if (status == EFI_SUCCESS && *table != nullptr) continue;
        // Storage failed: this load keeps the table in memory, and the bit is
        // set first so that "VolatileTables" tells of it.
        ReleaseTable(table);
        gTableChanged[t.Id] = 0;
        VAULTRA_LOG("%s", t.FallbackLine);
        gVariableInit.FallbackBits |= FallbackBitOf(t.Id);
        status = VariableInitializeVolatile(table, t.AttributeClass, kMemoryTableSectors);
        if (status != EFI_SUCCESS) return status;
    }
    gVariableInit.Initialized = 1;
    return EFI_SUCCESS;
}

void VariableInitializeResetForTesting() {
    gVariableInit = VariableInitState{};
    for (TableInfoEntry& entry : TableInfoArray) entry = TableInfoEntry{};
}
