// Storage partitions: geometry, the choice of the active half, handles.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <optional>

#include "StoragePartition.h"
#include "UefiLib.h"
#include "VaultraTestSupport.h"
#include "tvex/tee_control.h"

namespace {

using tee_test::Bytes;
using vaultra_test::Entry;

// Lays out partition images by hand, opens them and checks which half is taken; further tests
// format, sync and read partitions through the same handles. A default partition has 256 sectors
// in two halves of 128, each with its header in the first sector, a copy of the header in the last
// and 126 data sectors between. A sync writes to the half that is not active, so the active one
// stays whole until the new one is complete. Handles come from a fixed pool and must be released.
constexpr uint32_t kSector = 512;

// The defaults describe a valid header of the current version; a test case changes just the fields
// it is about.
struct HeaderSpec {
    uint16_t version = 0x103;
    uint16_t sequence = 0;
    uint16_t one = 1;
    uint32_t counter = 5;
    bool badMagic = false;
    bool badCrc = false;
    bool oldCrc = false;  // CRC of bytes 0-507 at 508
};

// Builds one header sector. The checksum is computed last because it covers the fields before it:
// bytes 0-39 with the result at 40, or the longer range for old headers. Since badCrc is a bool,
// the XOR with it flips the lowest bit of the checksum or leaves it alone.
Bytes Header(const HeaderSpec& s) {
    Bytes h(kSector, 0);
    WriteU32(h.data(), s.badMagic ? 0x72745345u : 0x72745344u);
    WriteU16(h.data() + 4, s.version);
    WriteU16(h.data() + 6, s.sequence);
    WriteU16(h.data() + 8, s.one);
    WriteU16(h.data() + 12, 126);
    WriteU16(h.data() + 14, 1);
    WriteU32(h.data() + 16, s.counter);
    if (s.oldCrc) {
        WriteU32(h.data() + 508, static_cast<uint32_t>(crc32(0, h.data(), 508)) ^ s.badCrc);
    } else {
        WriteU32(h.data() + 40, static_cast<uint32_t>(crc32(0, h.data(), 40)) ^ s.badCrc);
    }
    return h;
}

// What one half holds: header and copy (absent: zero).
struct Half {
    std::optional<HeaderSpec> header;
    std::optional<HeaderSpec> copy;
};

// The counter follows the sequence number, so Valid(3) has 13 and Valid(0) has 10, and the checks
// after opening can tell which half was read.
Half Valid(uint16_t sequence) {
    HeaderSpec s;
    s.sequence = sequence;
    s.counter = 10 + sequence;
    return {s, s};
}

class StoragePartitionTest : public vaultra_test::VaultraTest {
  protected:
    TableInfoEntry entry_ = Entry(3, 0, 4);

    // Creates the backing file if needed and sets it to 256 sectors, so sectors that were never
    // written read as zero.
    void WriteSector(uint32_t sector, const Bytes& data) {
        int fd = open(PartitionPath(entry_).c_str(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, 256 * kSector), 0);
        ASSERT_EQ(pwrite(fd, data.data(), data.size(), static_cast<off_t>(sector) * kSector),
                  static_cast<ssize_t>(data.size()));
        close(fd);
    }

    void Lay(const Half& a, const Half& b) {
        // Absent headers are written as zeros, so nothing of the previous case survives in the
        // file.
        Bytes zero(kSector, 0);
        WriteSector(0, a.header ? Header(*a.header) : zero);
        WriteSector(127, a.copy ? Header(*a.copy) : zero);
        WriteSector(128, b.header ? Header(*b.header) : zero);
        WriteSector(255, b.copy ? Header(*b.copy) : zero);
    }
};

TEST_F(StoragePartitionTest, ChoiceOfTheActiveHalf) {
    // Valid in itself, but its counter of 99 differs from the 12 in Valid(2), so header and copy
    // disagree.
    HeaderSpec other;
    other.counter = 99;
    HeaderSpec badCrc;
    badCrc.badCrc = true;
    HeaderSpec badMagic;
    badMagic.badMagic = true;
    HeaderSpec tooNew;
    tooNew.version = 0x104;
    HeaderSpec old;
    old.version = 0x101;
    old.oldCrc = true;
    old.sequence = 2;
    HeaderSpec oldWithNewCrc = old;
    oldWithNewCrc.oldCrc = false;
    HeaderSpec ancient;
    ancient.version = 0xFF;
    ancient.sequence = 2;
    // Sequence 2 makes this half newer than Valid(1). It is therefore chosen and then refused with
    // 260, with no fallback to the older half.
    HeaderSpec notOne;
    notOne.one = 2;
    notOne.sequence = 2;
    const Half blank{};
    const Half invalid{badCrc, badCrc};

    struct Case {
        const char* what;
        Half a, b;
        EFI_STATUS status;
        uint32_t detail;  // when failing
        uint32_t active;  // when opened
    };
    // Sequence numbers count modulo 4, and the active half is the one that is a single step ahead:
    // after 3 comes 0, so "A 3, B 0" picks B. Equal numbers or a distance of two, as in 1 and 3,
    // give no order and fail with 259. With no valid half the detail is 256 if one of them is
    // entirely blank and 258 if both hold something unusable; a lone copy counts as something.
    const Case cases[] = {
        {"both blank", blank, blank, EFI_VOLUME_CORRUPTED, 256, 0},
        {"A 3, B 0", Valid(3), Valid(0), EFI_SUCCESS, 0, 1},
        {"A 0, B 3", Valid(0), Valid(3), EFI_SUCCESS, 0, 0},
        {"A 2, B 1", Valid(2), Valid(1), EFI_SUCCESS, 0, 0},
        {"A 1, B 3", Valid(1), Valid(3), EFI_VOLUME_CORRUPTED, 259, 0},
        {"A 2, B 2", Valid(2), Valid(2), EFI_VOLUME_CORRUPTED, 259, 0},
        {"only A", Valid(1), blank, EFI_SUCCESS, 0, 0},
        {"only B", blank, Valid(1), EFI_SUCCESS, 0, 1},
        {"A's copy differs, B valid", {Valid(2).header, other}, Valid(1), EFI_SUCCESS, 0, 1},
        {"A's copy blank, B valid", {Valid(2).header, std::nullopt}, Valid(1), EFI_SUCCESS, 0, 1},
        {"A blank with a copy, B valid",
         {std::nullopt, Valid(2).copy},
         Valid(1),
         EFI_SUCCESS,
         0,
         1},
        {"A bad CRC, B valid", invalid, Valid(0), EFI_SUCCESS, 0, 1},
        {"A bad magic, B valid", {badMagic, badMagic}, Valid(0), EFI_SUCCESS, 0, 1},
        {"A version 0x104, B valid", {tooNew, tooNew}, Valid(0), EFI_SUCCESS, 0, 1},
        {"both invalid", invalid, {badMagic, badMagic}, EFI_VOLUME_CORRUPTED, 258, 0},
        {"A blank, B invalid", blank, invalid, EFI_VOLUME_CORRUPTED, 256, 0},
        {"A invalid, B blank", invalid, blank, EFI_VOLUME_CORRUPTED, 256, 0},
        {"A only a copy, B invalid",
         {std::nullopt, Valid(1).copy},
         invalid,
         EFI_VOLUME_CORRUPTED,
         258,
         0},
        {"old version with 508-byte CRC", {old, old}, Valid(1), EFI_SUCCESS, 0, 0},
        {"old version with 40-byte CRC",
         {oldWithNewCrc, oldWithNewCrc},
         Valid(1),
         EFI_SUCCESS,
         0,
         1},
        {"version below 0x100", {ancient, ancient}, blank, EFI_SUCCESS, 0, 0},
        {"word 8 not 1", {notOne, notOne}, Valid(1), EFI_VOLUME_CORRUPTED, 260, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lay(c.a, c.b);
        // Cleared so that a detail left by an earlier case cannot satisfy the check.
        gStorageDetail = 0;
        StorageHandle* h = nullptr;
        EFI_STATUS status = OpenStoragePartition(&h, &entry_);
        ASSERT_EQ(status, c.status);
        if (status != EFI_SUCCESS) {
            EXPECT_EQ(gStorageDetail, c.detail);
            EXPECT_EQ(h, nullptr);
            continue;
        }
        EXPECT_EQ(h->ActiveHalf, c.active);
        // The in-memory header is the active one, bumped for the next write.
        const HeaderSpec& active = c.active == 0 ? *c.a.header : *c.b.header;
        // Even a half read as 0x101 or 0xFF has the current version in memory, so the next sync
        // writes it in the new form.
        EXPECT_EQ(ReadU16(h->Header + 4), 0x103);
        // The sequence wraps, so an active 3 gives 0 for the next write.
        EXPECT_EQ(ReadU16(h->Header + 6), (active.sequence + 1) & 3);
        EXPECT_EQ(ReadU32(h->Header + 16), active.counter + 1);
        // Passes only if the checksum was computed again after the fields were raised.
        EXPECT_EQ(ValidateStorageHeader(h->Header), 0u);
        // More cases open successfully than there are handles, so without this the pool would run
        // out.
        ReleaseStoragePartition(h);
    }
}

TEST_F(StoragePartitionTest, GeometryOfSmallPartitions) {
    // Five sectors round down to four, or two per half, which header and copy use up without
    // leaving room for data.
    tee_ctl_set_partition(3, nullptr, 4, 5, TEE_PARTITION_PRESENT);
    StorageHandle* h = nullptr;
    EXPECT_EQ(FormatStoragePartition(&h, &entry_), EFI_BUFFER_TOO_SMALL);
    EXPECT_EQ(OpenStoragePartition(&h, &entry_), EFI_BUFFER_TOO_SMALL);

    tee_ctl_set_partition(3, nullptr, 4, 7, TEE_PARTITION_PRESENT);
    // Seven round down to six: A has its header, data and copy in sectors 0 to 2, B in 3 to 5.
    ASSERT_EQ(FormatStoragePartition(&h, &entry_), EFI_SUCCESS);
    EXPECT_EQ(h->DataSectorsPerHalf, 1u);
    EXPECT_EQ(h->EvenSectorCount, 6u);
    EXPECT_EQ(h->CopySectorA, 2u);
    EXPECT_EQ(h->HeaderSectorB, 3u);
    EXPECT_EQ(h->DataSectorB, 4u);
    EXPECT_EQ(h->CopySectorB, 5u);
    Bytes image(kSector, 0x42);
    ASSERT_EQ(SyncStoragePartition(h, 1, image.data()), EFI_SUCCESS);
    EXPECT_EQ(SyncStoragePartition(h, 2, image.data()), EFI_INVALID_PARAMETER);
    ReleaseStoragePartition(h);

    h = nullptr;
    ASSERT_EQ(OpenStoragePartition(&h, &entry_), EFI_SUCCESS);
    // The first sync after a format goes to B, which is why B is active on reopening.
    EXPECT_EQ(h->ActiveHalf, 1u);
    Bytes back(kSector);
    ASSERT_EQ(ReadStorageSectors(h, 0, 1, back.data()), EFI_SUCCESS);
    EXPECT_EQ(back, image);
    // With one data sector per half, both a start of 1 and a count of 2 reach past the end.
    EXPECT_EQ(ReadStorageSectors(h, 1, 1, back.data()), EFI_INVALID_PARAMETER);
    EXPECT_EQ(ReadStorageSectors(h, 0, 2, back.data()), EFI_INVALID_PARAMETER);
    EXPECT_EQ(ReadStorageSectors(h, 0, 1, nullptr), EFI_INVALID_PARAMETER);
    ReleaseStoragePartition(h);
}

TEST_F(StoragePartitionTest, FormatWritesNothingAndTheFirstSyncGoesToHalfB) {
    StorageHandle* h = nullptr;
    ASSERT_EQ(FormatStoragePartition(&h, &entry_), EFI_SUCCESS);
    EXPECT_EQ(tee_ctl_journal_count(), 0u);
    // Format prepares the header for the first sync in memory only, with sequence and counter at
    // 1.
    EXPECT_EQ(ReadU16(h->Header + 6), 1);
    EXPECT_EQ(ReadU32(h->Header + 16), 1u);
    Bytes image(2 * kSector, 7);
    ASSERT_EQ(SyncStoragePartition(h, 2, image.data()), EFI_SUCCESS);
    ASSERT_EQ(tee_ctl_journal_count(), 4u);
    // Header, two data sectors, then the copy as the last write. If the sequence is cut short,
    // header and copy of B disagree and opening does not accept that half.
    uint32_t expected[] = {128, 129, 130, 255};
    for (size_t i = 0; i < 4; ++i) {
        tee_journal_entry e{};
        tee_ctl_journal_entry(i, &e);
        EXPECT_EQ(e.sector, expected[i]);
        EXPECT_EQ(e.partition_number, 4u);
    }
    Bytes file = tee_test::ReadFile(PartitionPath(entry_));
    Bytes header(file.begin() + 128 * kSector, file.begin() + 129 * kSector);
    EXPECT_EQ(ValidateStorageHeader(header.data()), 0u);
    EXPECT_EQ(ReadU16(header.data() + 6), 1);
    EXPECT_EQ(ReadU16(header.data() + 12), 126);
    // Holds the number of sectors in the synced image, here two, next to the 126 available.
    EXPECT_EQ(ReadU16(header.data() + 14), 2);
    EXPECT_EQ(Bytes(file.begin() + 255 * kSector, file.end()), header);
    ReleaseStoragePartition(h);
}

TEST_F(StoragePartitionTest, DeviceFailuresAndThePool) {
    StorageHandle* h = nullptr;
    tee_ctl_set_partition(3, nullptr, 4, 0, TEE_PARTITION_ABSENT);
    EXPECT_EQ(OpenStoragePartition(&h, &entry_), EFI_DEVICE_ERROR);
    EXPECT_EQ(FormatStoragePartition(&h, &entry_), EFI_DEVICE_ERROR);
    tee_ctl_set_device_absent(3, 1);
    EXPECT_EQ(OpenStoragePartition(&h, &entry_), EFI_DEVICE_ERROR);
    tee_ctl_set_device_absent(3, 0);
    tee_ctl_set_partition(3, nullptr, 4, 0, TEE_PARTITION_READS_FAIL);
    EXPECT_EQ(OpenStoragePartition(&h, &entry_), EFI_DEVICE_ERROR);
    EXPECT_NE(gStorageDetail, 0u);
    tee_ctl_set_partition(3, nullptr, 4, 0, TEE_PARTITION_WRITES_FAIL);
    // Formatting succeeds on a partition that cannot be written because it writes nothing; the
    // failure appears at the sync.
    ASSERT_EQ(FormatStoragePartition(&h, &entry_), EFI_SUCCESS);
    Bytes image(kSector, 1);
    EXPECT_EQ(SyncStoragePartition(h, 1, image.data()), EFI_DEVICE_ERROR);
    // The switch to the other half happens only after a successful write, so the handle still
    // refers to the old one.
    EXPECT_EQ(h->ActiveHalf, 0u);
    ReleaseStoragePartition(h);
    EXPECT_EQ(h->InUse, 0u);

    // Eight handles, then none; each failed allocation gives its handle back.
    uint64_t live = tee_ctl_heap_live();
    StorageHandle* handles[8] = {};
    for (auto& slot : handles) ASSERT_EQ(FormatStoragePartition(&slot, &entry_), EFI_SUCCESS);
    EXPECT_EQ(FormatStoragePartition(&h, &entry_), EFI_OUT_OF_RESOURCES);
    for (auto* slot : handles) ReleaseStoragePartition(slot);
    EXPECT_EQ(tee_ctl_heap_live(), live);
    // Makes the first, second and third allocation of a format fail in turn; what was allocated
    // before the failure has to be freed again.
    for (uint64_t n = 1; n <= 3; ++n) {
        tee_ctl_heap_fail_nth(n);
        h = nullptr;
        EXPECT_EQ(FormatStoragePartition(&h, &entry_), EFI_OUT_OF_RESOURCES) << n;
        EXPECT_EQ(h, nullptr);
        EXPECT_EQ(tee_ctl_heap_live(), live) << n;
    }
    // Getting all eight once more shows that the three failed formats did not keep a slot of the
    // pool.
    for (auto& slot : handles) ASSERT_EQ(FormatStoragePartition(&slot, &entry_), EFI_SUCCESS);
    for (auto* slot : handles) ReleaseStoragePartition(slot);
}

}  // namespace
