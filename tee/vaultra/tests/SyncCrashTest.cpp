// SyncTable under power cuts (each boot in a forked child), the order of its
// writes, and sequences over many synchronisations.
#include <gtest/gtest.h>

#include <string>

#include "StoragePartition.h"
#include "UefiLib.h"
#include "VariableTable.h"
#include "VaultraTestSupport.h"
#include "tvex/tee_control.h"

namespace {

using tee_test::Bytes;
using vaultra_test::Entry;
using vaultra_test::G;
using vaultra_test::Name;

// Checks that a synchronisation takes effect as a whole or not at all, and that it writes only to
// the half of the partition not in use. The crash test saves one file image, then for each cut
// point restores it, syncs in a forked child that dies at the chosen sector, and reopens the file
// in the parent to see which image survived. The other tests read the write journal and the raw
// headers over repeated syncs. Cuts are armed only after the table is open and changed, so the
// sector budget counts SyncTable's writes alone.
constexpr uint32_t kSector = 512;

// A failed ASSERT here leaves only this helper; the calling test carries on with the failure
// recorded.
void Set(VariableTableHandle* t, const std::string& name, uint8_t guid, size_t size, uint8_t fill) {
    Bytes data(size, fill);
    ASSERT_EQ(SetVariableEx(t, Name(name).data(), G(guid), static_cast<uint32_t>(size), data.data(),
                            nullptr, nullptr),
              EFI_SUCCESS);
}

// The first image: about three sectors.
void Populate(VariableTableHandle* t) {
    // Odd indexes go under G(1) and even ones under G(2). Mutate relies on this when it replaces
    // Var1 under G(1) and deletes Var2 under G(2).
    for (int i = 0; i < 6; ++i) Set(t, "Var" + std::to_string(i), i % 2 ? 1 : 2, 200 + i, i);
}

// The change a later boot makes: new variables, a replacement, a deletion,
// reaching into more sectors.
bool Mutate(VariableTableHandle* t) {
    // The result is returned rather than asserted because this also runs in the forked child,
    // which can report failure only through its exit code.
    bool ok = true;
    for (int i = 0; i < 5; ++i) {
        Bytes data(300, static_cast<uint8_t>(0x80 + i));
        ok &= SetVariableEx(t, Name("New" + std::to_string(i)).data(), G(3), 300, data.data(),
                            nullptr, nullptr) == EFI_SUCCESS;
    }
    Bytes bigger(400, 0x55);
    ok &= SetVariableEx(t, Name("Var1").data(), G(1), 400, bigger.data(), nullptr, nullptr) ==
          EFI_SUCCESS;
    ok &= DeleteVariableEx(t, Name("Var2").data(), G(2)) == EFI_SUCCESS;
    return ok;
}

class SyncCrashTest : public vaultra_test::VaultraTest {
  protected:
    TableInfoEntry entry_ = Entry(3, 5, 3);

    Bytes ReopenImage() {
        VariableTableHandle* t = nullptr;
        EFI_STATUS status = OpenTable(&t, &entry_);
        EXPECT_EQ(status, EFI_SUCCESS) << "detail " << gStorageDetail;
        // An empty image differs from any populated one, so a failed open also fails the caller's
        // comparison.
        if (status != EFI_SUCCESS) return {};
        Bytes image = vaultra_test::UsedImage(t);
        ReleaseTable(&t);
        return image;
    }
};

// The first `sectors` sector writes land whole, then `torn` bytes of the next one. The entry is
// borrowed from the fixture and must outlive the child run.
struct Cut {
    const TableInfoEntry* entry;
    int64_t sectors;
    uint32_t torn;
};

void SyncWithCut(void* arg) {
    auto* cut = static_cast<Cut*>(arg);
    VariableTableHandle* t = nullptr;
    // Exit codes separate the outcomes: 1 for a failed setup, 2 for a sync that returned an error,
    // 0 for a finished sync. _exit skips the exit handlers and stdio buffers inherited from the
    // test process.
    if (OpenTable(&t, cut->entry) != EFI_SUCCESS || !Mutate(t)) _exit(1);
    tee_ctl_power_cut(cut->sectors, cut->torn);
    _exit(SyncTable(t) == EFI_SUCCESS ? 0 : 2);
}

TEST_F(SyncCrashTest, ACutSyncLeavesTheOldImageUntilTheCopyIsDown) {
    VariableTableHandle* t = nullptr;
    ASSERT_EQ(FormatTable(&t, &entry_, 0, 0x7, 0), EFI_SUCCESS);
    Populate(t);
    ASSERT_EQ(SyncTable(t), EFI_SUCCESS);
    const Bytes oldImage = vaultra_test::UsedImage(t);
    ReleaseTable(&t);
    const std::string path = PartitionPath(entry_);
    const Bytes pristine = tee_test::ReadFile(path);

    ASSERT_EQ(OpenTable(&t, &entry_), EFI_SUCCESS);
    ASSERT_TRUE(Mutate(t));
    // The expected new image is built in memory only; no SyncTable runs before the release.
    const Bytes newImage = vaultra_test::UsedImage(t);
    ReleaseTable(&t);
    ASSERT_NE(oldImage, newImage);
    // One header, the data rounded up to whole sectors, and one header copy. An image of 2500
    // bytes takes 5 data sectors, so 7 writes.
    const int64_t writes = 2 + static_cast<int64_t>((newImage.size() + kSector - 1) / kSector);
    ASSERT_GE(writes, 6);

    std::vector<Cut> cuts;
    // The last value, k == writes, lets the sync finish and so covers the uncut case.
    for (int64_t k = 0; k <= writes; ++k) cuts.push_back({&entry_, k, 0});
    for (uint32_t torn : {1u, 40u, 43u, 44u, 47u, 48u, 511u}) {
        cuts.push_back({&entry_, 0, torn});           // the header sector
        cuts.push_back({&entry_, writes - 1, torn});  // the header copy
    }
    for (Cut& cut : cuts) {
        SCOPED_TRACE("cut after " + std::to_string(cut.sectors) + " sectors, torn at " +
                     std::to_string(cut.torn));
        // The previous child changed the file, so each cut must start again from the same bytes.
        tee_test::WriteFile(path, pristine);
        int status = tee_test::RunInChild(SyncWithCut, &cut);
        bool completed = cut.sectors >= writes;
        EXPECT_EQ(status, completed ? 0 : TEE_POWER_CUT_EXIT);
        // The copy counts once its 48 significant bytes equal the header;
        // bytes 44-47 are zero in every header, so 44 bytes down suffice.
        bool copyDown = completed || (cut.sectors == writes - 1 && cut.torn >= 44);
        EXPECT_EQ(ReopenImage(), copyDown ? newImage : oldImage);
    }
}

TEST_F(SyncCrashTest, SyncWritesHeaderDataCopyToTheInactiveHalfOnly) {
    VariableTableHandle* t = nullptr;
    ASSERT_EQ(FormatTable(&t, &entry_, 0, 0x7, 0), EFI_SUCCESS);
    Populate(t);
    for (int round = 0; round < 2; ++round) {
        tee_ctl_journal_clear();
        ASSERT_EQ(SyncTable(t), EFI_SUCCESS);
        // The used size is read from the image at offset 8 before the next Set changes it.
        uint32_t sectors = (ReadU32(t->Image + 8) + kSector - 1) / kSector;
        bool toB = round == 0;
        // Each half spans 128 sectors, with the header in its first and the copy in its last: 128
        // and 255 for the upper half, 0 and 127 for the lower.
        uint32_t header = toB ? 128 : 0, copy = toB ? 255 : 127;
        ASSERT_EQ(tee_ctl_journal_count(), sectors + 2);
        std::vector<uint32_t> written;
        for (size_t i = 0; i < tee_ctl_journal_count(); ++i) {
            tee_journal_entry e{};
            tee_ctl_journal_entry(i, &e);
            written.push_back(e.sector);
            EXPECT_EQ(e.bytes, kSector);
            EXPECT_EQ(e.sector >= 128, toB) << "write to the active half";
        }
        EXPECT_EQ(written.front(), header);
        EXPECT_EQ(written.back(), copy);
        for (uint32_t i = 0; i < sectors; ++i) EXPECT_EQ(written[1 + i], header + 1 + i);
        Set(t, "Round", 9, 10, static_cast<uint8_t>(round));
    }
    ReleaseTable(&t);
}

TEST_F(SyncCrashTest, ManySyncsWrapTheSequenceAndAnOlderFileIsAccepted) {
    VariableTableHandle* t = nullptr;
    ASSERT_EQ(FormatTable(&t, &entry_, 0, 0x7, 0), EFI_SUCCESS);
    const std::string path = PartitionPath(entry_);
    Bytes third;
    Bytes thirdImage;
    for (uint32_t sync = 1; sync <= 11; ++sync) {
        // Only the first pass still holds the formatted table; later passes start from the file,
        // so the counters must survive a reopen.
        if (t == nullptr) {
            ASSERT_EQ(OpenTable(&t, &entry_), EFI_SUCCESS) << sync;
        }
        Set(t, "Count", 1, 4 + sync, static_cast<uint8_t>(sync));
        ASSERT_EQ(SyncTable(t), EFI_SUCCESS);
        Bytes image = vaultra_test::UsedImage(t);
        ReleaseTable(&t);
        Bytes file = tee_test::ReadFile(path);
        uint32_t headerSector = sync % 2 == 1 ? 128 : 0;
        const uint8_t* header = file.data() + headerSector * kSector;
        EXPECT_EQ(ValidateStorageHeader(header), 0u);
        // The 16-bit sequence wraps at 4, so sync 4 stores 0 and sync 5 stores 1, while the 32-bit
        // counter at offset 16 keeps rising to 11.
        EXPECT_EQ(ReadU16(header + 6), sync % 4) << sync;
        EXPECT_EQ(ReadU32(header + 16), sync) << sync;
        EXPECT_EQ(ReopenImage(), image) << sync;
        if (sync == 3) {
            third = file;
            thirdImage = image;
        }
    }
    // No counter is kept beside the partition: an older file is taken as it is.
    tee_test::WriteFile(path, third);
    EXPECT_EQ(ReopenImage(), thirdImage);
}

}  // namespace
