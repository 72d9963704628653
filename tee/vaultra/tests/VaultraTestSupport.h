// Test support for the trusted application: a fresh load over a private TEE
// directory, UCS-2 names, GUIDs and table information entries.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EfiTypes.h"
#include "TableInfo.h"
#include "TeeTestSupport.h"
#include "VariableTable.h"

namespace vaultra_test {

using tee_test::Bytes;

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

// The image bytes of a table up to its used end.
Bytes UsedImage(const VariableTableHandle* table);

}  // namespace vaultra_test
