// Initialisation through the Initialize command: the parameter block and its
// table information, the device-3 and chip secure-boot rules, blank and
// unreadable partitions, the information variables, the PK and KEK lists,
// synchronisation, and what lasts across a reboot.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "CertVerify.h"
#include "LoadAddress.h"
#include "UefiLib.h"
#include "VariableInitialize.h"
#include "VariableState.h"
#include "VaultraTestSupport.h"
#include "tvex/tee_control.h"

namespace {

using vaultra_test::Bytes;
using vaultra_test::Fixture;
using vaultra_test::G;
using vaultra_test::Name;
using vaultra_test::NwClient;

// The one device-3 GUID that moves the default table entries: with it set, each entry becomes
// device 11 with kKnownPartition, while a zero or different GUID leaves them on device 3 with a
// zero partition GUID.
const EFI_GUID kKnownDevice = {
    0x5E463172, 0xD0AC, 0x4DD4, {0x91, 0xB8, 0xCD, 0x3E, 0xE1, 0x28, 0x15, 0x79}};
const EFI_GUID kKnownPartition = {
    0x165BD6BC, 0x9250, 0x4AC8, {0x95, 0xA7, 0xA9, 0x3F, 0x4A, 0x44, 0x00, 0x66}};
// Namespace of the information variables that Initialize publishes: VarTableInit, VaultraLoadAddr
// and, when a table fell back to memory, VolatileTables.
const EFI_GUID kToken = {
    0x882F8C2B, 0x9646, 0x435F, {0x8D, 0xE5, 0xF2, 0x08, 0xFF, 0x80, 0xC1, 0xBD}};
// On its own this flag word makes IsQZSecureBootEnabled answer 1; SecureStateTable shows which
// further bits turn that answer back to 0.
constexpr uint64_t kSecureBootOn = 0x40;
// Raw-byte form of the default partition GUID, since the tee_ctl partition calls take bytes rather
// than an EFI_GUID.
const uint8_t kZeroGuid[16] = {};

// Compares device, GUID and index in one go, byte by byte, so an entry that differs only in its
// TableIndex counts as different.
bool SameEntry(const TableInfoEntry& a, const TableInfoEntry& b) {
    return memcmp(&a, &b, sizeof a) == 0;
}

// Gives every entry the index of its own position, which Initialize insists on. Seed 0 yields the
// zero GUID and so the same entries as the built-in defaults; a test that must tell block entries
// from defaults passes another seed.
std::vector<TableInfoEntry> Entries(uint32_t count, uint8_t guidSeed = 0) {
    std::vector<TableInfoEntry> entries;
    for (uint32_t i = 0; i < count; ++i) entries.push_back(vaultra_test::Entry(3, guidSeed, i));
    return entries;
}

// Partitions are files on the host here, so the presence of a file shows that a sync reached that
// device, GUID and table number.
bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

class VariableInitializeTest : public vaultra_test::VaultraAppTest {
  protected:
    // The messages of the log lines, without their "count:function:site: "
    // prefix.
    std::vector<std::string> Messages() const {
        // A failed dump is recorded but does not stop the helper; the caller then goes on with
        // whatever lines the buffer holds.
        Bytes log;
        EXPECT_EQ(client_.DumpLog(&log), EFI_SUCCESS);
        std::vector<std::string> messages;
        for (const std::string& line : vaultra_test::LogLines(log)) {
            // Walks to the third colon, each search starting one past the last hit. In
            // "12:Func:34: text" the hits are 2, 7 and 10, and the message begins at 12. Later
            // colons belong to the message, so "ERR:Table mismatch" stays whole.
            size_t at = 0;
            for (int colon = 0; colon < 3 && at != std::string::npos; ++colon) {
                at = line.find(':', at == 0 ? 0 : at + 1);
            }
            // A line with fewer than three colons has no prefix to cut and is kept as it is;
            // otherwise the cut skips the third colon and the blank after it.
            messages.push_back(at == std::string::npos ? line : line.substr(at + 2));
        }
        return messages;
    }
    // Matches the whole message, so expected strings must carry their "\r\n". Each call dumps the
    // log again, and cases that expect several lines rely on a dump leaving the earlier lines in
    // place.
    bool Logged(const std::string& message) const {
        for (const std::string& m : Messages()) {
            if (m == message) return true;
        }
        return false;
    }
    // Leave data null when only the status matters, as in the checks that a variable is absent.
    EFI_STATUS Get(const char* name, const EFI_GUID& guid, Bytes* data = nullptr) const {
        return client_.GetVariable(Name(name), guid, data);
    }
    // Builds the path from the same three values a table entry holds: device, partition GUID and
    // table number. The returned string is a copy, so it outlives the local buffer.
    std::string Partition(uint32_t device, const EFI_GUID& guid, uint32_t number) const {
        char path[512];
        tee_ctl_partition_path(device, reinterpret_cast<const uint8_t*>(&guid), number, path,
                               sizeof path);
        return path;
    }
    // Passing true starts a new boot, after which Initialize is accepted again. Unsynced tables
    // are gone but partition contents stay. Passing false reloads within the same boot, and the
    // application then refuses its commands.
    static void Reboot() { vaultra_test::LoadApplication(true); }
};

TEST_F(VariableInitializeTest, AFreshStoreOpensSixTablesAndPublishesItsVariables) {
    ASSERT_EQ(client_.Initialize(vaultra_test::DefaultParameterBlock()), EFI_SUCCESS);
    EXPECT_EQ(gTableCount, 7u);
    // Id 5 is missing on purpose. The count of 7 bounds the ids and does not say that each slot is
    // filled; SyncVarTables likewise refuses id 5.
    for (uint32_t id : {0u, 1u, 2u, 3u, 4u, 6u}) EXPECT_NE(gVariableTables[id], nullptr) << id;
    Bytes data;
    ASSERT_EQ(Get("VarTableInit", kToken, &data), EFI_SUCCESS);
    EXPECT_EQ(data, Bytes{1});
    // No platform key is enrolled in a fresh store, so the system starts in setup mode.
    ASSERT_EQ(Get("SetupMode", gEfiGlobalVariableGuid, &data), EFI_SUCCESS);
    EXPECT_EQ(data, Bytes{1});
    // This variable exists only when at least one table had to live in memory, so its absence
    // shows that the stored tables were all opened on their partitions.
    EXPECT_EQ(Get("VolatileTables", kToken), EFI_NOT_FOUND);
    EXPECT_EQ(Get("VaultraVersion", kToken), EFI_NOT_FOUND);

    // The load address: the page of the image that holds the application.
    ASSERT_EQ(Get("VaultraLoadAddr", kToken, &data), EFI_SUCCESS);
    ASSERT_EQ(data.size(), 8u);
    uint64_t address = 0;
    memcpy(&address, data.data(), 8);
    Dl_info info{};
    // dladdr returns zero on failure, hence the comparison with 0. On success dli_fbase is the
    // base address of the module that contains TzVariableInitialize.
    ASSERT_NE(dladdr(reinterpret_cast<const void*>(&TzVariableInitialize), &info), 0);
    // Clearing the low 12 bits rounds down to a 4096-byte page: 0x5001234 would become 0x5001000.
    EXPECT_EQ(address, reinterpret_cast<uintptr_t>(info.dli_fbase) & ~uint64_t{4095});
    EXPECT_NE(address, 0u);
    EXPECT_EQ(address, ApplicationLoadAddress());

    // Information variables live in the boot-service volatile table: gone
    // from readers after ExitBootServices.
    ASSERT_EQ(client_.ExitBootServices(), EFI_SUCCESS);
    EXPECT_EQ(Get("VaultraLoadAddr", kToken), EFI_NOT_FOUND);
}

TEST_F(VariableInitializeTest, ParameterBlockTable) {
    struct Case {
        const char* what;
        Bytes block;
        EFI_STATUS status;
        uint32_t tableCount;
        std::vector<std::string> logged;
    };
    // Slot 3 now claims index 4, which slot 4 claims too. The index must equal the position, and
    // breaking that refuses the entire block.
    std::vector<TableInfoEntry> outOfPlace = Entries(7);
    outOfPlace[3].TableIndex = 4;
    // An unknown partition type is treated more mildly than a wrong index: it is logged, the entry
    // stays, and Initialize still succeeds.
    std::vector<TableInfoEntry> badType = Entries(7);
    badType[5].PartitionType = 9;
    // The resulting count is the block's count limited to the range 4 to 7: 9 becomes 7, 2 becomes
    // 4 and 5 stays 5. Any count other than 7 logs a mismatch, and one below 4 logs two further
    // lines.
    const Case cases[] = {
        {"version 0x10002, seven tables",
         vaultra_test::ParameterBlock(0x10002, 7, Entries(7)),
         EFI_SUCCESS,
         7,
         {}},
        {"count 9: seven tables",
         vaultra_test::ParameterBlock(0x10002, 9, Entries(7)),
         EFI_SUCCESS,
         7,
         {"ERR:Table mismatch NS 9, S 7\r\n"}},
        {"count 2: forced to 4",
         vaultra_test::ParameterBlock(0x10002, 2, Entries(2)),
         EFI_SUCCESS,
         4,
         {"ERR:Table mismatch NS 2, S 7\r\n", "ERR: Unexpected TableInfoArraySize :2 !\r\n",
          "Forcing TableInfoArraySize to :4\r\n"}},
        {"count 5: no hardware-error table",
         vaultra_test::ParameterBlock(0x10002, 5, Entries(5)),
         EFI_SUCCESS,
         5,
         {"ERR:Table mismatch NS 5, S 7\r\n"}},
        {"version 0x10000",
         vaultra_test::ParameterBlock(0x10000, 7, Entries(5)),
         EFI_SUCCESS,
         7,
         {"WARN:VarInit ver mismatch.S-0x10002.NS-0x10000\r\n"}},
        {"an entry out of place",
         vaultra_test::ParameterBlock(0x10002, 7, outOfPlace),
         EFI_INVALID_PARAMETER,
         7,
         {}},
        {"partition type 9 is kept",
         vaultra_test::ParameterBlock(0x10002, 7, badType),
         EFI_SUCCESS,
         7,
         {"ERR:Invalid PartitionType\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Initialize is accepted once per boot, so each case needs a boot of its own.
        Reboot();
        EXPECT_EQ(client_.Initialize(c.block), c.status);
        // Checked for the refused block as well: there the count reads 7 although the
        // hardware-error table was not opened.
        EXPECT_EQ(gTableCount, c.tableCount);
        EXPECT_EQ(gVariableTables[kTableRtNvNsHr] != nullptr,
                  c.status == EFI_SUCCESS && c.tableCount >= 6);
        for (const std::string& line : c.logged) EXPECT_TRUE(Logged(line)) << line;
        if (c.status == EFI_SUCCESS) {
            // 0xF adds the hardware-error bit 0x8 to non-volatile, boot-service and runtime
            // access. With 4 or 5 tables nothing backs that combination, so the query is
            // unsupported instead of reporting zero space.
            EXPECT_EQ(client_.QueryVariableInfo(0xF, nullptr, nullptr, nullptr),
                      c.tableCount < 6 ? EFI_UNSUPPORTED : EFI_SUCCESS);
            // The block was accepted a moment ago, so the refusal comes from the state of the
            // application and not from the block's contents.
            EXPECT_EQ(client_.Initialize(c.block), EFI_INVALID_PARAMETER) << "a second time";
        }
    }
}

TEST_F(VariableInitializeTest, EntriesBeyondTheBlocksSizeKeepTheirDefaults) {
    // Version 0x10000 (128 bytes) holds five entries, and so does 0x10001:
    // its bytes 128-131 are not read even where a sixth entry would start.
    for (uint32_t version : {0x10000u, 0x10001u}) {
        SCOPED_TRACE(version);
        Reboot();
        // Seed 9 gives the block's entries a GUID that the defaults never have, so the comparisons
        // below can tell which source filled each slot.
        std::vector<TableInfoEntry> entries = Entries(7, 9);
        Bytes block = vaultra_test::ParameterBlock(version, 7, entries);
        // Only the 0x10001 block reaches past byte 128; the same write would overrun the 128-byte
        // one. If the four bytes were taken as a partition type, the log would hold the
        // invalid-type message that is checked for below.
        if (version == 0x10001) WriteU32(block.data() + 128, 0xFFFFFFFF);
        ASSERT_EQ(client_.Initialize(block), EFI_SUCCESS);
        for (uint32_t i = 0; i < 5; ++i) EXPECT_TRUE(SameEntry(TableInfoArray[i], entries[i])) << i;
        // Slots 5 and 6 lie beyond the block although its count says 7, so they must still equal
        // the device-3, zero-GUID defaults.
        for (uint32_t i = 5; i < 7; ++i) {
            EXPECT_TRUE(SameEntry(TableInfoArray[i], vaultra_test::Entry(3, 0, i))) << i;
        }
        EXPECT_FALSE(Logged("ERR:Invalid PartitionType\r\n"));
        // The hardware-error table lives on the default partition.
        ASSERT_EQ(client_.SyncVarTables(0), EFI_SUCCESS);
        EXPECT_TRUE(FileExists(Partition(3, EFI_GUID{}, 6)));
        // Table 4 came from the block, so its file sits under the seed 9 GUID while table 6 went
        // to the zero GUID: one sync serves two partitions.
        EXPECT_TRUE(FileExists(Partition(3, vaultra_test::Guid(9), 4)));
    }
}

TEST_F(VariableInitializeTest, DeviceThreeGuidChoosesTheDefaultEntries) {
    const EFI_GUID other = vaultra_test::Guid(7);
    struct Case {
        const char* what;
        const EFI_GUID* deviceGuid;  // null: no device 3
        TableInfoEntry expected;
        bool unknownLogged;
    };
    const Case cases[] = {
        {"the known GUID", &kKnownDevice, {11, kKnownPartition, 0}, false},
        {"the zero GUID", nullptr, {3, EFI_GUID{}, 0}, false},
        {"another GUID", &other, {3, EFI_GUID{}, 0}, true},
        {"no device", nullptr, {3, EFI_GUID{}, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reboot();
        // Both cases with a null deviceGuid set the zero GUID. What separates them is the next
        // call, which removes the device only for the case whose text is "no device", so changing
        // that text would change what is tested.
        const EFI_GUID zero{};
        tee_ctl_set_device3_guid(
            reinterpret_cast<const uint8_t*>(c.deviceGuid ? c.deviceGuid : &zero));
        tee_ctl_set_device_absent(3, strcmp(c.what, "no device") == 0);
        // Called directly rather than through Initialize, so no parameter block can overwrite the
        // defaults under test.
        InitTableInfoArray();
        for (uint32_t i = 0; i < 7; ++i) {
            // The cases give index 0 as a placeholder; the real default index is the slot's own
            // position.
            TableInfoEntry expected = c.expected;
            expected.TableIndex = i;
            EXPECT_TRUE(SameEntry(TableInfoArray[i], expected)) << i;
        }
        // A zero GUID and a missing device are ordinary and stay silent. Only a GUID that is
        // present but not recognised is logged, though all three end with the same entries.
        EXPECT_EQ(Logged("ERR:unknown guid\r\n"), c.unknownLogged);
        tee_ctl_set_device_absent(3, 0);
    }
}

TEST_F(VariableInitializeTest, ChipSecureBootIgnoresTheBlocksEntries) {
    // The known GUID moves the defaults to device 11. Without it the defaults and the block would
    // both name device 3 and differ in the GUID alone.
    tee_ctl_set_device3_guid(reinterpret_cast<const uint8_t*>(&kKnownDevice));
    tee_ctl_set_secure_state(kSecureBootOn, 0);
    ASSERT_EQ(client_.Initialize(vaultra_test::ParameterBlock(0x10002, 7, Entries(7, 5))),
              EFI_SUCCESS);
    for (uint32_t i = 0; i < 7; ++i) {
        EXPECT_TRUE(SameEntry(TableInfoArray[i], TableInfoEntry{11, kKnownPartition, i})) << i;
    }
    // 0x7 is non-volatile, boot-service and runtime access, which places the variable in table 4,
    // the table whose file is looked for after the sync.
    ASSERT_EQ(client_.SetVariable(Name("V"), *G(1), 0x7, {1}), EFI_SUCCESS);
    ASSERT_EQ(client_.SyncVarTables(0), EFI_SUCCESS);
    EXPECT_TRUE(FileExists(Partition(11, kKnownPartition, 4)));
    EXPECT_FALSE(FileExists(Partition(3, vaultra_test::Guid(5), 4)));
}

TEST_F(VariableInitializeTest, SecureStateTable) {
    struct Case {
        uint64_t flags;
        bool fail;
        uint8_t on;
    };
    // The answer is 1 when 0x40 is set and 0x01, 0x02, 0x04 and 0x20 are clear; bits 0x08, 0x10
    // and 0x80 do not matter. So 0x58 & 0x67 gives 0x40 and is on, while 0x60 & 0x67 gives 0x60
    // and is off. A failed query counts as on.
    const Case cases[] = {
        {0x40, false, 1}, {0x0, false, 0},  {0x41, false, 0}, {0x42, false, 0}, {0x44, false, 0},
        {0x60, false, 0}, {0x58, false, 1}, {0xC0, false, 1}, {0x0, true, 1},
    };
    for (const Case& c : cases) {
        tee_ctl_set_secure_state(c.flags, c.fail);
        EXPECT_EQ(IsQZSecureBootEnabled(), c.on) << std::hex << c.flags << " " << c.fail;
    }
    EXPECT_TRUE(Logged("ERR:GetSecureState\r\n"));
}

TEST_F(VariableInitializeTest, UnreadablePartitionsLiveInMemory) {
    struct Case {
        std::vector<uint32_t> broken;
        tee_partition_mode mode;
        // One bit for each table that fell back: 0x1 for table 3, 0x2 for table 4, 0x8 for table 2
        // and 0x10 for table 6. With all four broken the sum is 0x1B. The bits do not follow the
        // table ids.
        uint8_t bits;
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {{3}, TEE_PARTITION_READS_FAIL, 0x1, {"RT_NV_S Vol\r\n"}},
        {{4}, TEE_PARTITION_ABSENT, 0x2, {"RT_NV_NS Vol\r\n"}},
        {{2}, TEE_PARTITION_READS_FAIL, 0x8, {"BS_NV_NS Vol\r\n"}},
        {{6}, TEE_PARTITION_READS_FAIL, 0x10, {"RT_NV_NS_HR Vol\r\n"}},
        {{2, 3, 4, 6},
         TEE_PARTITION_READS_FAIL,
         0x1B,
         {"RT_NV_NS Vol\r\n", "RT_NV_S Vol\r\n", "BS_NV_NS Vol\r\n", "RT_NV_NS_HR Vol\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        Reboot();
        // The fault must be in place before Initialize, because that is when the tables are opened
        // and the choice between storage and memory is made.
        for (uint32_t id : c.broken) {
            tee_ctl_set_partition(3, kZeroGuid, id, 0, c.mode);
        }
        ASSERT_EQ(client_.Initialize(vaultra_test::DefaultParameterBlock()), EFI_SUCCESS);
        Bytes bits;
        // The published variable is a single byte and must agree with the internal FallbackBits,
        // so readers outside the application see the same state.
        ASSERT_EQ(Get("VolatileTables", kToken, &bits), EFI_SUCCESS);
        EXPECT_EQ(bits, Bytes{c.bits});
        for (const std::string& line : c.logged) EXPECT_TRUE(Logged(line)) << line;
        EXPECT_EQ(gVariableInit.FallbackBits, c.bits);
        // A memory table takes writes and is never written to storage.
        for (uint32_t id : c.broken) {
            EXPECT_NE(gVariableTables[id], nullptr);
            // A null Storage is what marks a memory table; the handle itself exists, so reads and
            // writes work as usual.
            EXPECT_EQ(gVariableTables[id]->Storage, nullptr);
        }
        ASSERT_EQ(client_.SetVariable(Name("Mem"), *G(2), 0x7, {7}), EFI_SUCCESS);
        // Emptied here so that the entries examined below come from the sync alone.
        tee_ctl_journal_clear();
        ASSERT_EQ(client_.SyncVarTables(0), EFI_SUCCESS);
        for (size_t i = 0; i < tee_ctl_journal_count(); ++i) {
            tee_journal_entry e;
            ASSERT_EQ(tee_ctl_journal_entry(i, &e), 0);
            for (uint32_t id : c.broken) EXPECT_NE(e.partition_number, id);
        }
        // Undo this case's fault: the next case breaks a different set and expects the remaining
        // partitions to work.
        for (uint32_t id : c.broken) {
            tee_ctl_set_partition(3, kZeroGuid, id, 0, TEE_PARTITION_PRESENT);
        }
    }
}

TEST_F(VariableInitializeTest, BlankPartitionsAreFormattedAndLastOnceSynced) {
    ASSERT_EQ(client_.Initialize(vaultra_test::DefaultParameterBlock()), EFI_SUCCESS);
    // A set flag means that the image in memory is newer than the partition. A freshly formatted
    // table starts that way, since its partition is still blank.
    for (uint32_t id : {2u, 3u, 4u, 6u}) EXPECT_EQ(gTableChanged[id], 1u) << id;
    // Formatting alone writes nothing; the sync does.
    EXPECT_EQ(tee_ctl_journal_count(), 0u);
    ASSERT_EQ(client_.SetVariable(Name("Kept"), *G(1), 0x7, {1, 2}), EFI_SUCCESS);
    // 0x3 leaves out runtime access and lands in the boot-service table 2. 0x6 below leaves out
    // the non-volatile bit, so that variable is not expected back after the reboot.
    ASSERT_EQ(client_.SetVariable(Name("Boot"), *G(1), 0x3, {3}), EFI_SUCCESS);
    ASSERT_EQ(client_.SetVariable(Name("Volatile"), *G(1), 0x6, {4}), EFI_SUCCESS);
    ASSERT_EQ(client_.SyncVarTables(0), EFI_SUCCESS);
    for (uint32_t id : {2u, 3u, 4u, 6u}) EXPECT_EQ(gTableChanged[id], 0u) << id;
    // Written after the sync and not followed by another. Before ExitBootServices a write stays in
    // memory, so this one must be missing after the reboot.
    ASSERT_EQ(client_.SetVariable(Name("Unsynced"), *G(1), 0x7, {5}), EFI_SUCCESS);

    Reboot();
    ASSERT_EQ(client_.Initialize(vaultra_test::DefaultParameterBlock()), EFI_SUCCESS);
    // Clear flags show that the tables were read back from storage; formatting them anew would
    // have set the flags to 1, as in the first boot.
    for (uint32_t id : {2u, 3u, 4u, 6u}) EXPECT_EQ(gTableChanged[id], 0u) << id;
    Bytes data;
    EXPECT_EQ(Get("Kept", *G(1), &data), EFI_SUCCESS);
    EXPECT_EQ(data, (Bytes{1, 2}));
    EXPECT_EQ(Get("Boot", *G(1), &data), EFI_SUCCESS);
    EXPECT_EQ(Get("Volatile", *G(1)), EFI_NOT_FOUND);
    EXPECT_EQ(Get("Unsynced", *G(1)), EFI_NOT_FOUND);
    EXPECT_EQ(Get("VolatileTables", kToken), EFI_NOT_FOUND);
}

TEST_F(VariableInitializeTest, AfterExitBootServicesWritesAreOnStorageAtOnce) {
    ASSERT_EQ(client_.Initialize(vaultra_test::DefaultParameterBlock()), EFI_SUCCESS);
    // Clears the debt left by formatting, so that what reaches storage later comes from the writes
    // below.
    ASSERT_EQ(client_.SyncVarTables(0), EFI_SUCCESS);
    // Never synced: it is written after the sync above, and once boot services end table 2 can no
    // longer be synchronised. It is therefore lost at the reboot, while "Run" survives.
    ASSERT_EQ(client_.SetVariable(Name("Boot"), *G(1), 0x3, {1}), EFI_SUCCESS);
    ASSERT_EQ(client_.ExitBootServices(), EFI_SUCCESS);
    ASSERT_EQ(client_.SetVariable(Name("Run"), *G(1), 0x7, {2}), EFI_SUCCESS);
    // The boot-service table is not synchronised any more.
    EXPECT_EQ(client_.SyncVarTables(2), EFI_INVALID_PARAMETER);
    tee_ctl_journal_clear();
    // Succeeds with an empty journal: the write of "Run" already went to its partition, so no
    // table owes anything.
    ASSERT_EQ(client_.SyncVarTables(0), EFI_SUCCESS);
    EXPECT_EQ(tee_ctl_journal_count(), 0u);

    Reboot();
    ASSERT_EQ(client_.Initialize(vaultra_test::DefaultParameterBlock()), EFI_SUCCESS);
    EXPECT_EQ(Get("Run", *G(1)), EFI_SUCCESS);
    EXPECT_EQ(Get("Boot", *G(1)), EFI_NOT_FOUND);
}

TEST_F(VariableInitializeTest, SyncVarTablesIds) {
    struct Case {
        uint32_t tableCount;
        uint32_t id;
        EFI_STATUS status;
    };
    // Id 0 means every stored table; 2, 3, 4 and 6 name one each. Ids 1 and 5 have nothing to
    // synchronise, 7 is out of range, and 6 is valid only when the block opened that table, which
    // a count of 5 does not.
    const Case cases[] = {
        {7, 0, EFI_SUCCESS},           {7, 2, EFI_SUCCESS},           {7, 3, EFI_SUCCESS},
        {7, 4, EFI_SUCCESS},           {7, 6, EFI_SUCCESS},           {7, 1, EFI_INVALID_PARAMETER},
        {7, 5, EFI_INVALID_PARAMETER}, {7, 7, EFI_INVALID_PARAMETER}, {5, 6, EFI_INVALID_PARAMETER},
        {5, 0, EFI_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tableCount << " tables, id " << c.id);
        Reboot();
        ASSERT_EQ(client_.Initialize(
                      vaultra_test::ParameterBlock(0x10002, c.tableCount, Entries(c.tableCount))),
                  EFI_SUCCESS);
        tee_ctl_journal_clear();
        EXPECT_EQ(client_.SyncVarTables(c.id), c.status);
        // Id 0 is skipped because it stands for a group and has no single flag to look up. The
        // journal must have grown, since each table was newly formatted and owed a write.
        if (c.status == EFI_SUCCESS && c.id != 0) {
            EXPECT_EQ(gTableChanged[c.id], 0u);
            EXPECT_GT(tee_ctl_journal_count(), 0u);
        }
    }
}

TEST_F(VariableInitializeTest, SyncStopsAtTheFirstFailingTable) {
    // Reads still work, so table 3 is formatted as a stored table and does not fall back to
    // memory. The fault shows up only at the sync.
    tee_ctl_set_partition(3, kZeroGuid, 3, 0, TEE_PARTITION_WRITES_FAIL);
    ASSERT_EQ(client_.Initialize(vaultra_test::DefaultParameterBlock()), EFI_SUCCESS);
    EXPECT_EQ(client_.SyncVarTables(0), EFI_DEVICE_ERROR);
    // RT_NV_NS went first and is clean; RT_NV_S and the rest are still owed.
    EXPECT_EQ(gTableChanged[kTableRtNvNs], 0u);
    // A failed write leaves the flag set, so the table is tried again at the next sync. Tables 2
    // and 6 keep theirs because the run ended before reaching them.
    for (uint32_t id : {2u, 3u, 6u}) EXPECT_EQ(gTableChanged[id], 1u) << id;
    // Naming a table syncs it alone, so table 6 gets through although table 3 still fails.
    EXPECT_EQ(client_.SyncVarTables(6), EFI_SUCCESS);
    EXPECT_EQ(client_.SyncVarTables(3), EFI_DEVICE_ERROR);
    EXPECT_EQ(gTableChanged[kTableRtNvS], 1u);

    // A new boot with working storage: the blank partition is formatted again.
    tee_ctl_set_partition(3, kZeroGuid, 3, 0, TEE_PARTITION_PRESENT);
    Reboot();
    ASSERT_EQ(client_.Initialize(vaultra_test::DefaultParameterBlock()), EFI_SUCCESS);
    // Table 4 reached storage before the failure and is opened from there. Table 3 never did, so
    // it starts over as a new format that owes its first write.
    EXPECT_EQ(gTableChanged[kTableRtNvNs], 0u);
    EXPECT_EQ(gTableChanged[kTableRtNvS], 1u);
    EXPECT_EQ(client_.SyncVarTables(0), EFI_SUCCESS);
    for (uint32_t id : {2u, 3u, 4u, 6u}) EXPECT_EQ(gTableChanged[id], 0u) << id;
}

TEST_F(VariableInitializeTest, EnrolledKeysAreRegisteredAtTheNextInitialize) {
    ASSERT_EQ(client_.Initialize(vaultra_test::DefaultParameterBlock()), EFI_SUCCESS);
    EXPECT_EQ(pk_key.count, 0u);
    // 0x27 adds time-based authentication (0x20) to the usual 0x7, so the payload carries a signed
    // header. The PK goes first because, under the UEFI rules, it governs later changes to the
    // KEK.
    ASSERT_EQ(
        client_.SetVariable(Name("PK"), gEfiGlobalVariableGuid, 0x27, Fixture("sigs/PK.auth")),
        EFI_SUCCESS);
    ASSERT_EQ(
        client_.SetVariable(Name("KEK"), gEfiGlobalVariableGuid, 0x27, Fixture("sigs/KEK.auth")),
        EFI_SUCCESS);
    ASSERT_EQ(client_.SyncVarTables(0), EFI_SUCCESS);

    Reboot();
    // The lists are empty right after loading, so the counts below must have been rebuilt from the
    // stored variables by Initialize.
    ASSERT_EQ(pk_key.count, 0u);
    ASSERT_EQ(client_.Initialize(vaultra_test::DefaultParameterBlock()), EFI_SUCCESS);
    EXPECT_EQ(pk_key.count, 1u);
    EXPECT_EQ(kek_keys.count, 1u);
    // The payload enrolled in the last boot is refused as a replay.
    EXPECT_EQ(
        client_.SetVariable(Name("KEK"), gEfiGlobalVariableGuid, 0x27, Fixture("sigs/KEK.auth")),
        EFI_SECURITY_VIOLATION);
}

TEST_F(VariableInitializeTest, ASecondLoadInTheSameBootRefusesEverything) {
    ASSERT_EQ(client_.Initialize(vaultra_test::DefaultParameterBlock()), EFI_SUCCESS);
    // Reloads the application without a new boot. Even the log dump is refused then, and only a
    // real reboot makes it usable again.
    vaultra_test::LoadApplication(false);
    EXPECT_EQ(client_.Initialize(vaultra_test::DefaultParameterBlock()), EFI_UNSUPPORTED);
    EXPECT_EQ(client_.DumpLog(nullptr), EFI_UNSUPPORTED);
    Reboot();
    EXPECT_EQ(client_.Initialize(vaultra_test::DefaultParameterBlock()), EFI_SUCCESS);
    EXPECT_EQ(tee_ctl_log_mask(), 25u);
}

TEST_F(VariableInitializeTest, EveryFailingAllocationIsAnsweredOrSurvived) {
    // A clean run first counts the heap calls that Initialize makes; the loop then repeats it once
    // per call, failing a different one each time.
    const uint64_t before = tee_ctl_heap_calls();
    ASSERT_EQ(client_.Initialize(vaultra_test::DefaultParameterBlock()), EFI_SUCCESS);
    const uint64_t calls = tee_ctl_heap_calls() - before;
    // Starts at 1 because 0 is the value that switches the failure off, as done right after each
    // attempt so that later calls are not hit.
    for (uint64_t nth = 1; nth <= calls; ++nth) {
        Reboot();
        tee_ctl_heap_fail_nth(nth);
        const EFI_STATUS status = client_.Initialize(vaultra_test::DefaultParameterBlock());
        tee_ctl_heap_fail_nth(0);
        // Storage that cannot be opened leaves a memory table; anything else
        // is answered.
        if (status == EFI_SUCCESS) continue;
        EXPECT_TRUE(status == EFI_OUT_OF_RESOURCES || status == EFI_INVALID_PARAMETER)
            << nth << ": " << std::hex << status;
    }
    // One more boot without a failure shows that none of the failed attempts left anything behind
    // that blocks a normal start.
    Reboot();
    EXPECT_EQ(client_.Initialize(vaultra_test::DefaultParameterBlock()), EFI_SUCCESS);
}

}  // namespace
