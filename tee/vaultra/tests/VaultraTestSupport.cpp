#include "VaultraTestSupport.h"

#include <sstream>

#include "AppLoad.h"
#include "AuthenticatedVariable.h"
#include "CertVerify.h"
#include "LogRing.h"
#include "SetVariable.h"
#include "SignatureDatabase.h"
#include "StoragePartition.h"
#include "UefiLib.h"
#include "UnicodeVars.h"
#include "VariableInitialize.h"
#include "VariablePolicy.h"
#include "VariableRead.h"
#include "VariableState.h"
#include "tvex/tee_control.h"
#include "tvex/tvex.h"

namespace vaultra_test {

std::vector<CHAR16> Name(const std::string& ascii) {
    std::vector<CHAR16> out(ascii.begin(), ascii.end());
    out.push_back(0);
    return out;
}

std::string Ascii(const CHAR16* name) {
    std::string out;
    for (; *name != 0; ++name) out += static_cast<char>(*name);
    return out;
}

EFI_GUID Guid(uint8_t seed) {
    EFI_GUID g{};
    auto* p = reinterpret_cast<uint8_t*>(&g);
    for (int i = 0; i < 16; ++i) p[i] = static_cast<uint8_t>(seed * 17 + i * 29 + 1);
    return g;
}

const EFI_GUID* G(uint8_t seed) {
    static EFI_GUID guids[256];
    guids[seed] = Guid(seed);
    return &guids[seed];
}

TableInfoEntry Entry(uint32_t partitionType, uint8_t guidSeed, uint32_t tableIndex) {
    TableInfoEntry e{};
    e.PartitionType = partitionType;
    e.PartitionGuid = guidSeed == 0 ? EFI_GUID{} : Guid(guidSeed);
    e.TableIndex = tableIndex;
    return e;
}

std::string FixturePath(const std::string& relative) {
    return std::string(VAULTRA_FIXTURES) + "/" + relative;
}

Bytes Fixture(const std::string& relative) { return tee_test::ReadFile(FixturePath(relative)); }

Bytes DescriptorSignedData(const Bytes& auth) {
    // After the 16-byte time: dwLength (4), revision (2), type (2), type GUID (16).
    const uint32_t length = ReadU32(auth.data() + 16);
    return Bytes(auth.begin() + 40, auth.begin() + 16 + length);
}

Bytes WrapSignedData(const Bytes& bare) {
    const size_t n = bare.size();
    Bytes out = {0x30, 0x82, static_cast<uint8_t>((n + 15) >> 8), static_cast<uint8_t>(n + 15)};
    const uint8_t oid[] = {0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07, 0x02};
    out.insert(out.end(), oid, oid + sizeof oid);
    const uint8_t tagged[] = {0xA0, 0x82, static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)};
    out.insert(out.end(), tagged, tagged + sizeof tagged);
    out.insert(out.end(), bare.begin(), bare.end());
    return out;
}

bool SigListToCerts(const Bytes& database, const std::string& dir, std::vector<Signature>* out) {
    const std::string in = dir + "/oracle.esl";
    tee_test::WriteFile(in, database);
    std::string text;
    if (tee_test::Run("cd " + dir + " && rm -f out-* && sig-list-to-certs " + in + " out", &text) !=
        0) {
        return false;
    }
    out->clear();
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t file = line.find("file out-"), guid = line.find("Guid ");
        if (file == std::string::npos || guid == std::string::npos) continue;
        const std::string name = line.substr(file + 5, line.find(':') - file - 5);
        out->push_back({line.substr(guid + 5, 36), name.find(".der") != std::string::npos,
                        tee_test::ReadFile(dir + "/" + name)});
    }
    return true;
}

Bytes KeyListBlob(const std::vector<KeyBlobEntry>& entries) {
    Bytes out(4);
    WriteU32(out.data(), static_cast<uint32_t>(entries.size()));
    for (const KeyBlobEntry& e : entries) {
        uint8_t head[8];
        WriteU32(head, e.kind);
        WriteU32(head + 4, static_cast<uint32_t>(e.data.size()));
        out.insert(out.end(), head, head + 8);
        out.insert(out.end(), e.data.begin(), e.data.end());
    }
    return out;
}

void ResetApplication() {
    AppLoadResetForTesting();
    VariableInitializeResetForTesting();
    CertVerifyResetForTesting();
    SignatureDatabaseResetForTesting();
    VariablePolicyResetForTesting();
    VariableStateResetForTesting();
    VariableTableResetForTesting();
    StorageResetForTesting();
    UnicodeVarsResetForTesting();
    LogRingResetForTesting();
}

void LoadApplication(bool reboot) {
    ResetApplication();
    if (reboot) tee_ctl_reboot();
    MarkAppLoaded();
}

std::string VaultraTest::PartitionPath(const TableInfoEntry& entry) const {
    char path[512];
    tee_ctl_partition_path(entry.PartitionType,
                           reinterpret_cast<const uint8_t*>(&entry.PartitionGuid), entry.TableIndex,
                           path, sizeof path);
    return path;
}

bool SetUpVariableStore(uint32_t tableCount, uint32_t policyFlags) {
    InitUniCodeVars();
    gTableCount = tableCount;
    if (FormatTable(&gVariableTables[kTableBsVNs], nullptr, 1, kClassBsVNs, 48 * 512) !=
            EFI_SUCCESS ||
        FormatTable(&gVariableTables[kTableRtVNs], nullptr, 1, kClassRtVNs, 48 * 512) !=
            EFI_SUCCESS) {
        return false;
    }
    for (uint32_t id : {kTableRtNvNs, kTableRtNvS, kTableBsNvNs, kTableRtNvNsHr}) {
        if (id == kTableRtNvNsHr && tableCount < kTableCountWithHwErr) continue;
        TableInfoEntry entry = StoreEntry(id);
        if (FormatTable(&gVariableTables[id], &entry, 0, TableAttributeClass(id), 0) !=
            EFI_SUCCESS) {
            return false;
        }
    }
    gWorkArea = static_cast<uint8_t*>(tvex_malloc(kWorkAreaSize));
    gWorkAreaSize = kWorkAreaSize;
    uint8_t block[180] = {};
    WriteU32(block, 0x10002);
    WriteU32(block + 4, 7);
    WriteU32(block + 176, policyFlags);
    if (gWorkArea == nullptr || TzVariablePolicyInitialize(block, sizeof block) != EFI_SUCCESS) {
        return false;
    }
    SetupModeEnabled = 1;
    const uint8_t one = 1;
    uint32_t syncId = 0, reserved = 0;
    return TzSetVariable(gSetupModeName, &gEfiGlobalVariableGuid, 0x6, 1, &one, &syncId, &reserved,
                         1) == EFI_SUCCESS &&
           RegisterPK() == EFI_SUCCESS && RegisterKEK() == EFI_SUCCESS;
}

TableInfoEntry StoreEntry(uint32_t tableId) { return Entry(3, 0, tableId); }

EFI_STATUS SetVariable(const std::string& name, const EFI_GUID* guid, uint32_t attributes,
                       const Bytes& data, uint32_t* syncId, uint32_t* reserved) {
    return TzSetVariable(Name(name).data(), guid, attributes, static_cast<uint32_t>(data.size()),
                         data.data(), syncId, reserved, 0);
}

EFI_STATUS GetVariable(const std::string& name, const EFI_GUID* guid, Bytes* data,
                       uint32_t* attributes) {
    Bytes buffer(0x10000);
    uint32_t size = static_cast<uint32_t>(buffer.size());
    uint32_t attr = 0;
    EFI_STATUS status = TzGetVariable(Name(name).data(), guid, &attr, &size, buffer.data());
    if (status == EFI_SUCCESS && data != nullptr) {
        *data = Bytes(buffer.begin(), buffer.begin() + size);
    }
    if (attributes != nullptr) *attributes = attr;
    return status;
}

Bytes UsedImage(const VariableTableHandle* table) { return Bytes(table->Image, table->UsedEnd); }

}  // namespace vaultra_test
