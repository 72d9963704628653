// SetVariable over the six tables: argument and attribute checks, routing and
// sync ids, attribute changes, the secure-boot and MemoryOverwriteRequestControl
// rules, policies, and writing through to storage after ExitBootServices.
#include <gtest/gtest.h>

#include <cstring>

#include "SetVariable.h"
#include "UefiLib.h"
#include "UnicodeVars.h"
#include "VariablePolicy.h"
#include "VariableRead.h"
#include "VariableState.h"
#include "VaultraTestSupport.h"
#include "tvex/tee_control.h"

namespace {

using tee_test::Bytes;
using vaultra_test::G;
using vaultra_test::Name;

// Runs variable writes against the store through the fixture's Set and Get helpers, and calls
// CheckParams and TzSetVariable directly where a helper would hide an argument. The tests switch
// behaviour through globals such as gExitBootServices, SetupModeEnabled and SecureBootEnabled in
// the middle of a test, so the order of the steps matters. Attributes are the UEFI bits: 1
// non-volatile, 2 boot-service, 4 run-time, 8 hardware error, 0x10 and 0x20 authenticated, 0x40
// append. So 0x7 is a non-volatile variable visible at run time, and 0 asks for a delete.
const EFI_GUID* Global() { return &gEfiGlobalVariableGuid; }

class SetVariableTest : public vaultra_test::VariableStoreTest {};
class SetVariableFiveTablesTest : public vaultra_test::VariableStoreTest {
  protected:
    // Opens the store with five tables, which leaves no table for hardware error records.
    SetVariableFiveTablesTest() : VariableStoreTest(5) {}
};

TEST_F(SetVariableTest, CheckParamsTable) {
    struct Case {
        const char* what;
        const char* name;
        const EFI_GUID* guid;
        uint32_t attributes;
        uint32_t size;
        bool exitBootServices;
        EFI_STATUS expected;
    };
    // Most rows differ from an accepted one in a single respect, so the status points at one rule.
    // For example 0x5 is 0x7 without the boot-service bit, and 0x23 is 0x27 without the run-time
    // bit. After ExitBootServices 0x6 is refused as volatile, with SetupMode under the global GUID
    // as the exception, while 0x3 is refused because it lacks run-time access.
    const Case cases[] = {
        {"plain", "Var", G(1), 0x7, 4, false, EFI_SUCCESS},
        {"empty name", "", G(1), 0x7, 4, false, EFI_INVALID_PARAMETER},
        {"hardware error record", "HwErrRec000A", &gEfiHardwareErrorVariableGuid, 0xF, 4, false,
         EFI_SUCCESS},
        {"hardware error name", "HwErrRec000G", &gEfiHardwareErrorVariableGuid, 0xF, 4, false,
         EFI_INVALID_PARAMETER},
        {"hardware error GUID", "HwErrRec0001", G(1), 0xF, 4, false, EFI_INVALID_PARAMETER},
        {"hardware error length", "HwErrRec00011", &gEfiHardwareErrorVariableGuid, 0xF, 4, false,
         EFI_INVALID_PARAMETER},
        {"run-time without boot-service", "Var", G(1), 0x5, 4, false, EFI_INVALID_PARAMETER},
        {"authenticated without data", "Var", G(1), 0x27, 0, false, EFI_SECURITY_VIOLATION},
        {"count-based without data", "Var", G(1), 0x17, 0, false, EFI_SECURITY_VIOLATION},
        {"boot-service non-volatile authenticated", "Var", G(1), 0x23, 4, false, EFI_UNSUPPORTED},
        {"PK without authentication", "PK", Global(), 0x7, 4, false, EFI_INVALID_PARAMETER},
        {"PK without run-time", "PK", Global(), 0x23, 4, false, EFI_UNSUPPORTED},
        {"PK under another GUID is plain", "PK", G(1), 0x7, 4, false, EFI_SUCCESS},
        {"run-time volatile after EBS", "Var", G(1), 0x6, 4, true, EFI_WRITE_PROTECTED},
        {"SetupMode after EBS", "SetupMode", Global(), 0x6, 1, true, EFI_SUCCESS},
        {"SetupMode of another GUID after EBS", "SetupMode", G(1), 0x6, 1, true,
         EFI_WRITE_PROTECTED},
        {"delete after EBS", "Var", G(1), 0, 0, true, EFI_SUCCESS},
        {"boot-service after EBS", "Var", G(1), 0x3, 4, true, EFI_INVALID_PARAMETER},
        {"run-time non-volatile after EBS", "Var", G(1), 0x7, 4, true, EFI_SUCCESS},
    };
    // Eight bytes cover the largest size in the table, which is 4.
    Bytes data(8, 1);
    for (const Case& c : cases) {
        // Set anew for each row, because the rows mix both phases of the boot.
        gExitBootServices = c.exitBootServices ? 1 : 0;
        uint32_t sync = 0, reserved = 0;
        EXPECT_EQ(CheckParams(Name(c.name).data(), c.guid, c.attributes, c.size, data.data(), &sync,
                              &reserved),
                  c.expected)
            << c.what;
    }
    // The last row leaves the flag at 1; the pointer checks below run in the boot phase again.
    gExitBootServices = 0;
    uint32_t sync = 0, reserved = 0;
    const std::vector<CHAR16> var = Name("Var");
    const CHAR16* n = var.data();
    // One required pointer is null in each of these first four calls, while the size of 0 goes
    // with the null data. The fifth call has all of those pointers and fails on null data with a
    // size of 4.
    EXPECT_EQ(CheckParams(nullptr, G(1), 7, 0, nullptr, &sync, &reserved), EFI_INVALID_PARAMETER);
    EXPECT_EQ(CheckParams(n, nullptr, 7, 0, nullptr, &sync, &reserved), EFI_INVALID_PARAMETER);
    EXPECT_EQ(CheckParams(n, G(1), 7, 0, nullptr, nullptr, &reserved), EFI_INVALID_PARAMETER);
    EXPECT_EQ(CheckParams(n, G(1), 7, 0, nullptr, &sync, nullptr), EFI_INVALID_PARAMETER);
    EXPECT_EQ(CheckParams(n, G(1), 7, 4, nullptr, &sync, &reserved), EFI_INVALID_PARAMETER);
}

TEST_F(SetVariableFiveTablesTest, HardwareErrorRecordsNeedSixTables) {
    // The name, GUID and attributes are well formed, as the accepted record in CheckParamsTable
    // shows, so the refusal comes from the number of tables.
    EXPECT_EQ(Set("HwErrRec0001", &gEfiHardwareErrorVariableGuid, 0xF, Bytes(4, 1)),
              EFI_INVALID_PARAMETER);
}

TEST_F(SetVariableTest, ClassesRouteToTablesWithSyncIds) {
    struct Case {
        const char* name;
        const EFI_GUID* guid;
        uint32_t attributes;
        uint32_t tableId;
        uint32_t syncId;
    };
    // Volatile tables answer with sync id 0, as there is nothing to store; the non-volatile ones
    // answer 2, 4 and 6. The append row must land in the same table as 0x7.
    const Case cases[] = {
        {"BsV", G(1), 0x2, kTableBsVNs, 0},
        {"BsNv", G(1), 0x3, kTableBsNvNs, 2},
        {"RtV", G(1), 0x6, kTableRtVNs, 0},
        {"RtNv", G(1), 0x7, kTableRtNvNs, 4},
        {"RtNvAppend", G(1), 0x47, kTableRtNvNs, 4},
        {"HwErrRec00AF", &gEfiHardwareErrorVariableGuid, 0xF, kTableRtNvNsHr, 6},
    };
    for (const Case& c : cases) {
        // Filling the data with the table id makes values of different tables differ, so a read
        // from the wrong table would show.
        Bytes data(5, static_cast<uint8_t>(c.tableId));
        uint32_t sync = 0;
        ASSERT_EQ(Set(c.name, c.guid, c.attributes, data, &sync), EFI_SUCCESS) << c.name;
        EXPECT_EQ(sync, c.syncId) << c.name;
        if (c.syncId != 0) {
            // Before ExitBootServices a write only marks its table as changed, under the sync id
            // that was returned. AfterExitBootServicesWritesThrough shows the flag cleared again.
            EXPECT_EQ(gTableChanged[c.syncId], 1u) << c.name;
        }
        Bytes back;
        uint32_t attributes = 0;
        ASSERT_EQ(Get(c.name, c.guid, &back, &attributes), EFI_SUCCESS) << c.name;
        EXPECT_EQ(back, data);
        // RtNv and RtNvAppend expect the same attributes here, so the append bit makes no
        // difference to what a read returns.
        EXPECT_EQ(attributes, TableAttributeClass(c.tableId)) << c.name;
    }
    // Classes without a table, and new variables without data.
    EXPECT_EQ(Set("Odd", G(1), 0x1, Bytes(4, 1)), EFI_INVALID_PARAMETER);
    // Empty data means delete, and so does attribute 0 even with four bytes of data, hence "not
    // found" for a name that does not exist.
    EXPECT_EQ(Set("New", G(1), 0x7, {}), EFI_NOT_FOUND);
    EXPECT_EQ(Set("New", G(1), 0, Bytes(4, 1)), EFI_NOT_FOUND);
}

TEST_F(SetVariableTest, AttributeChangeRefusedDeleteThenCreate) {
    ASSERT_EQ(Set("Var", G(1), 0x7, Bytes(4, 1)), EFI_SUCCESS);
    // Dropping the run-time bit (0x3) or the non-volatile bit (0x6) would move the variable to
    // another table, so a write may not do it while the variable exists.
    EXPECT_EQ(Set("Var", G(1), 0x3, Bytes(4, 2)), EFI_INVALID_PARAMETER);
    EXPECT_EQ(Set("Var", G(1), 0x6, Bytes(4, 2)), EFI_INVALID_PARAMETER);
    // The append bit only passes the check: the data is replaced.
    ASSERT_EQ(Set("Var", G(1), 0x47, Bytes(3, 3)), EFI_SUCCESS);
    Bytes back;
    ASSERT_EQ(Get("Var", G(1), &back), EFI_SUCCESS);
    EXPECT_EQ(back, Bytes(3, 3));
    ASSERT_EQ(Set("Var", G(1), 0, {}), EFI_SUCCESS);
    EXPECT_EQ(Get("Var", G(1), nullptr), EFI_NOT_FOUND);
    // The same attributes were refused above; they pass now because the delete freed the name.
    ASSERT_EQ(Set("Var", G(1), 0x3, Bytes(4, 2)), EFI_SUCCESS);
    ASSERT_EQ(Get("Var", G(1), &back), EFI_SUCCESS);
    EXPECT_EQ(back, Bytes(4, 2));
    // A zero-size write deletes too.
    ASSERT_EQ(Set("Var", G(1), 0x3, {}), EFI_SUCCESS);
    EXPECT_EQ(Get("Var", G(1), nullptr), EFI_NOT_FOUND);
}

TEST_F(SetVariableTest, SecureBootAndSetupModeRules) {
    // SetupMode stays writable while setup mode is on, then only internally.
    EXPECT_EQ(Set("SetupMode", Global(), 0x6, {1}), EFI_SUCCESS);
    SetupModeEnabled = 0;
    EXPECT_EQ(Set("SetupMode", Global(), 0x6, {1}), EFI_WRITE_PROTECTED);
    uint32_t sync = 0, reserved = 0;
    const uint8_t zero = 0;
    // The final argument 1 marks the internal call, which gets past the protection that has just
    // refused Set.
    EXPECT_EQ(TzSetVariable(gSetupModeName, Global(), 0x6, 1, &zero, &sync, &reserved, 1),
              EFI_SUCCESS);
    // SecureBoot written to RT_V_NS sets the in-memory state, which then
    // protects it.
    ASSERT_EQ(Set("SecureBoot", Global(), 0x6, {1}), EFI_SUCCESS);
    EXPECT_EQ(SecureBootEnabled, 1);
    EXPECT_EQ(Set("SecureBoot", Global(), 0x6, {0}), EFI_WRITE_PROTECTED);
    // Elsewhere it does not.
    SecureBootEnabled = 0;
    ASSERT_EQ(Set("SecureBoot", G(1), 0x6, {1}), EFI_SUCCESS);
    EXPECT_EQ(SecureBootEnabled, 0);
}

TEST_F(SetVariableTest, MemoryOverwriteRequestControl) {
    const char* mor = "MemoryOverwriteRequestControl";
    const EFI_GUID* guid = &gMemoryOverwriteControlDataGuid;
    ASSERT_EQ(Set(mor, guid, 0x7, {1}), EFI_SUCCESS);
    EXPECT_EQ(Set(mor, guid, 0x7, {0}), EFI_SUCCESS);
    // For this name and GUID the write must carry exactly one byte with attributes exactly 0x7.
    // Two bytes fail, the append bit that other variables accept fails, and the empty write that
    // would delete another variable fails too.
    EXPECT_EQ(Set(mor, guid, 0x7, {0, 0}), EFI_INVALID_PARAMETER);
    EXPECT_EQ(Set(mor, guid, 0x47, {0}), EFI_INVALID_PARAMETER);
    EXPECT_EQ(Set(mor, guid, 0x7, {}), EFI_INVALID_PARAMETER);
    // Another GUID is a plain variable.
    ASSERT_EQ(Set(mor, G(1), 0x7, {1}), EFI_SUCCESS);
    EXPECT_EQ(Set(mor, G(1), 0x7, {1, 2}), EFI_SUCCESS);
}

TEST_F(SetVariableTest, PoliciesApply) {
    Bytes entry(44, 0);
    WriteU32(entry.data(), 0x10000);
    // Size and name offset are both 44, so no name follows the fixed part and the policy covers
    // every name under G(7), "Any" included.
    WriteU16(entry.data() + 4, 44);
    WriteU16(entry.data() + 6, 44);
    std::memcpy(entry.data() + 8, G(7), 16);
    WriteU32(entry.data() + 28, 4);  // at most 4 bytes
    ASSERT_EQ(TzVariablePolicyRegister(entry.data()), EFI_SUCCESS);
    // Five bytes exceed the maximum of 4 and must leave nothing behind; exactly four pass, so the
    // limit is inclusive.
    EXPECT_EQ(Set("Any", G(7), 0x7, Bytes(5, 1)), EFI_WRITE_PROTECTED);
    EXPECT_EQ(Get("Any", G(7), nullptr), EFI_NOT_FOUND);
    EXPECT_EQ(Set("Any", G(7), 0x7, Bytes(4, 1)), EFI_SUCCESS);
}

TEST_F(SetVariableTest, AfterExitBootServicesWritesThrough) {
    // Both variables are created before the switch, because 0x3 is no longer accepted after it.
    ASSERT_EQ(Set("BsNv", G(1), 0x3, Bytes(4, 1)), EFI_SUCCESS);
    ASSERT_EQ(Set("RtNv", G(1), 0x7, Bytes(4, 1)), EFI_SUCCESS);
    gExitBootServices = 1;
    // Emptied so that the count below covers only the write that follows.
    tee_ctl_journal_clear();
    uint32_t sync = 0;
    ASSERT_EQ(Set("RtNv", G(1), 0x7, Bytes(6, 2), &sync), EFI_SUCCESS);
    EXPECT_EQ(sync, 4u);
    // Synchronised before the answer: sectors written, flag clear, and the
    // partition reopens with the new value.
    EXPECT_GT(tee_ctl_journal_count(), 0u);
    EXPECT_EQ(gTableChanged[kTableRtNvNs], 0u);
    // Boot-service variables are hidden: a delete of one is not found.
    EXPECT_EQ(Set("BsNv", G(1), 0, {}), EFI_NOT_FOUND);
    // Here the attributes are refused before any lookup, whereas the delete above passes the
    // parameter checks and then fails to find the variable.
    EXPECT_EQ(Set("BsNv", G(1), 0x3, Bytes(4, 1)), EFI_INVALID_PARAMETER);
    EXPECT_EQ(Set("RtV", G(1), 0x6, Bytes(4, 1)), EFI_WRITE_PROTECTED);
    // A failed write leaves both response words 0 (checked in Set).
    tee_ctl_journal_clear();
    EXPECT_EQ(Set("Missing", G(1), 0x7, {}), EFI_NOT_FOUND);
    // The failed write must not reach storage either.
    EXPECT_EQ(tee_ctl_journal_count(), 0u);
}

}  // namespace
