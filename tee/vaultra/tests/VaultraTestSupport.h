// Test support for the trusted application: a fresh load over a private TEE
// directory, UCS-2 names, GUIDs and table information entries.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EfiTypes.h"
#include "NwClient.h"
#include "TableInfo.h"
#include "TeeTestSupport.h"
#include "VariableTable.h"

namespace vaultra_test {

// UCS-2 name with its terminator.
std::vector<CHAR16> Name(const std::string& ascii);
std::string Ascii(const CHAR16* name);

EFI_GUID Guid(uint8_t seed);
// A GUID that lives as long as the test program.
const EFI_GUID* G(uint8_t seed);
TableInfoEntry Entry(uint32_t partitionType, uint8_t guidSeed, uint32_t tableIndex);

// A file made by tests/fixtures/make_fixtures.sh, by its path under the
// fixture directory.
std::string FixturePath(const std::string& relative);
Bytes Fixture(const std::string& relative);

// The SignedData of an authentication descriptor (EFI time, then the
// WIN_CERTIFICATE_UEFI_GUID header and its certificate data).
Bytes DescriptorSignedData(const Bytes& auth);

// A bare SignedData inside the 19-byte ContentInfo head (30 82 LL LL, the
// signedData OID, A0 82 LL LL), as OpenSSL reads it.
Bytes WrapSignedData(const Bytes& bare);

// One signature of a database as sig-list-to-certs reads it out.
struct Signature {
    std::string owner;  // as sig-list-to-certs prints it
    bool x509;
    Bytes data;
};
// What sig-list-to-certs reads from a database, in order; its files go to
// `dir`. False when the tool fails.
bool SigListToCerts(const Bytes& database, const std::string& dir, std::vector<Signature>* out);

// A key-list blob: count, then kind, length and bytes of each entry.
struct KeyBlobEntry {
    uint32_t kind;
    Bytes data;
};
Bytes KeyListBlob(const std::vector<KeyBlobEntry>& entries);

// Gives back every pool and static of the application.
void ResetApplication();

// A fresh TEE (directory, knobs, log) and a fresh application per test.
class VaultraTest : public ::testing::Test {
  protected:
    VaultraTest() { ResetApplication(); }
    ~VaultraTest() override { ResetApplication(); }
    std::string PartitionPath(const TableInfoEntry& entry) const;
    tee_test::TeeSandbox sandbox_;
};

// A new load of the application over the same TEE directory: every static
// of the application is given back, and with `reboot` a new boot starts
// first (fuses cleared, so the load is the first of its boot); without it
// the load is a second one in the same boot. Then the load step runs.
void LoadApplication(bool reboot);

// A first load in a fresh boot, with a client through the request gate.
class VaultraAppTest : public VaultraTest {
  protected:
    VaultraAppTest() { LoadApplication(true); }
    NwClient client_;
};

// The store as initialisation leaves it: the six tables (the four
// non-volatile ones on storage of device 3, `tableCount` tables in use), the
// work area, the policy engine with the given flags word, SetupMode = 1 and
// the PK and KEK key lists registered. False when a step fails.
bool SetUpVariableStore(uint32_t tableCount = 7, uint32_t policyFlags = 0);
TableInfoEntry StoreEntry(uint32_t tableId);
// TzSetVariable from outside, and GetVariable's answer with its data.
EFI_STATUS SetVariable(const std::string& name, const EFI_GUID* guid, uint32_t attributes,
                       const Bytes& data, uint32_t* syncId, uint32_t* reserved);
EFI_STATUS GetVariable(const std::string& name, const EFI_GUID* guid, Bytes* data,
                       uint32_t* attributes = nullptr);

class VariableStoreTest : public VaultraTest {
  protected:
    explicit VariableStoreTest(uint32_t tableCount = 7, uint32_t policyFlags = 0) {
        EXPECT_TRUE(SetUpVariableStore(tableCount, policyFlags));
    }
    // A failed call leaves both response words 0.
    static EFI_STATUS Set(const std::string& name, const EFI_GUID* guid, uint32_t attributes,
                          const Bytes& data, uint32_t* syncId = nullptr) {
        uint32_t sync = 0xAAAAAAAA, reserved = 0;
        EFI_STATUS status = SetVariable(name, guid, attributes, data, &sync, &reserved);
        EXPECT_EQ(reserved, 0u);
        if (status != EFI_SUCCESS) {
            EXPECT_EQ(sync, 0u) << name;
        }
        if (syncId != nullptr) *syncId = sync;
        return status;
    }
    static EFI_STATUS Get(const std::string& name, const EFI_GUID* guid, Bytes* data,
                          uint32_t* attributes = nullptr) {
        return GetVariable(name, guid, data, attributes);
    }
};

// The image bytes of a table up to its used end.
Bytes UsedImage(const VariableTableHandle* table);

}  // namespace vaultra_test
