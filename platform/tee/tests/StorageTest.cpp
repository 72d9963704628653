// Sector storage of the TEE stand-in: files, knobs, journal and power cuts.
#include <gtest/gtest.h>

#include <cstring>

#include "TeeTestSupport.h"
#include "tvex/tee_control.h"
#include "tvex/tvex.h"

namespace {

using tee_test::Bytes;

constexpr uint8_t kGuid[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

class TeeStorageTest : public ::testing::Test {
  protected:
    tee_test::TeeSandbox sandbox_;

    tvex_stor_handle Open(uint32_t device, uint32_t partition, int* status = nullptr) {
        tvex_stor_handle dev{}, client{};
        EXPECT_EQ(tvex_stor_device_init(device, kGuid, &dev), 0);
        int rc = tvex_stor_open_partition(&dev, partition, &client);
        if (status != nullptr) *status = rc;
        return client;
    }
};

TEST_F(TeeStorageTest, SectorsGoToOneSparseFilePerPartition) {
    tvex_stor_handle client = Open(11, 3);
    tvex_stor_client_info info{};
    ASSERT_EQ(tvex_stor_client_get_info(&client, &info), 0);
    EXPECT_EQ(info.sector_size, 512u);
    EXPECT_EQ(info.sector_count, 256u);
    Bytes data = tee_test::RandomBytes(1024, 1);
    ASSERT_EQ(tvex_stor_write_sectors(&client, 254, 2, data.data()), 0);
    EXPECT_NE(tvex_stor_write_sectors(&client, 255, 2, data.data()), 0);
    Bytes back(1024);
    ASSERT_EQ(tvex_stor_read_sectors(&client, 254, 2, back.data()), 0);
    EXPECT_EQ(back, data);
    EXPECT_NE(tvex_stor_read_sectors(&client, 256, 1, back.data()), 0);

    char path[512];
    ASSERT_EQ(tee_ctl_partition_path(11, kGuid, 3, path, sizeof path), 0);
    Bytes file = tee_test::ReadFile(path);
    ASSERT_EQ(file.size(), 256u * 512);
    EXPECT_EQ(memcmp(file.data() + 254 * 512, data.data(), 1024), 0);

    // Another partition number is another file; a reboot keeps the files.
    tee_ctl_reboot();
    tvex_stor_handle other = Open(11, 4);
    ASSERT_EQ(tvex_stor_read_sectors(&other, 254, 2, back.data()), 0);
    EXPECT_EQ(back, Bytes(1024, 0));
    EXPECT_NE(tvex_stor_read_sectors(&client, 254, 2, back.data()), 0);  // handle of last boot
    tvex_stor_handle again = Open(11, 3);
    ASSERT_EQ(tvex_stor_read_sectors(&again, 254, 2, back.data()), 0);
    EXPECT_EQ(back, data);
}

TEST_F(TeeStorageTest, PartitionKnobs) {
    tee_ctl_set_partition(3, kGuid, 1, 7, TEE_PARTITION_PRESENT);
    tee_ctl_set_partition(3, kGuid, 2, 0, TEE_PARTITION_ABSENT);
    tee_ctl_set_partition(3, kGuid, 4, 0, TEE_PARTITION_READS_FAIL);
    tee_ctl_set_partition(3, kGuid, 6, 0, TEE_PARTITION_WRITES_FAIL);
    tvex_stor_client_info info{};
    tvex_stor_handle small = Open(3, 1);
    ASSERT_EQ(tvex_stor_client_get_info(&small, &info), 0);
    EXPECT_EQ(info.sector_count, 7u);
    int status = 0;
    tvex_stor_handle absent = Open(3, 2, &status);
    EXPECT_NE(status, 0);
    EXPECT_EQ(absent.word[0] | absent.word[1], 0u);
    uint8_t sector[512] = {};
    tvex_stor_handle unreadable = Open(3, 4);
    EXPECT_NE(tvex_stor_read_sectors(&unreadable, 0, 1, sector), 0);
    EXPECT_EQ(tvex_stor_write_sectors(&unreadable, 0, 1, sector), 0);
    tvex_stor_handle unwritable = Open(3, 6);
    EXPECT_EQ(tvex_stor_read_sectors(&unwritable, 0, 1, sector), 0);
    EXPECT_NE(tvex_stor_write_sectors(&unwritable, 0, 1, sector), 0);
}

TEST_F(TeeStorageTest, DevicesAndTheGuidDeviceThreeReports) {
    tvex_stor_handle dev{};
    tvex_stor_device_info info{};
    const uint8_t zero[16] = {};
    ASSERT_EQ(tvex_stor_device_init(3, zero, &dev), 0);
    ASSERT_EQ(tvex_stor_device_get_info(&dev, &info), 0);
    EXPECT_EQ(memcmp(info.partition_guid, zero, 16), 0);
    EXPECT_EQ(memcmp(reinterpret_cast<uint8_t*>(&info) + 4, zero, 16), 0);
    tee_ctl_set_device3_guid(kGuid);
    ASSERT_EQ(tvex_stor_device_get_info(&dev, &info), 0);
    EXPECT_EQ(memcmp(reinterpret_cast<uint8_t*>(&info) + 4, kGuid, 16), 0);
    tee_ctl_set_device_absent(3, 1);
    ASSERT_EQ(tvex_stor_device_init(3, zero, &dev), 0);
    EXPECT_EQ(dev.word[0] | dev.word[1], 0u);
    EXPECT_NE(tvex_stor_device_get_info(&dev, &info), 0);
}

TEST_F(TeeStorageTest, JournalRecordsEverySector) {
    tvex_stor_handle client = Open(3, 0);
    Bytes data(3 * 512, 0xAB);
    ASSERT_EQ(tvex_stor_write_sectors(&client, 10, 3, data.data()), 0);
    ASSERT_EQ(tvex_stor_write_sectors(&client, 2, 1, data.data()), 0);
    ASSERT_EQ(tee_ctl_journal_count(), 4u);
    tee_journal_entry e{};
    ASSERT_EQ(tee_ctl_journal_entry(2, &e), 0);
    EXPECT_EQ(e.device_id, 3u);
    EXPECT_EQ(memcmp(e.guid, kGuid, 16), 0);
    EXPECT_EQ(e.partition_number, 0u);
    EXPECT_EQ(e.sector, 12u);
    EXPECT_EQ(e.bytes, 512u);
    ASSERT_EQ(tee_ctl_journal_entry(3, &e), 0);
    EXPECT_EQ(e.sector, 2u);
    tee_ctl_journal_clear();
    EXPECT_EQ(tee_ctl_journal_count(), 0u);
}

struct CutCase {
    int64_t after;
    uint32_t torn;
};

void WriteFourSectors(void* arg) {
    auto* c = static_cast<CutCase*>(arg);
    tvex_stor_handle dev{}, client{};
    tvex_stor_device_init(3, kGuid, &dev);
    tvex_stor_open_partition(&dev, 0, &client);
    tee_ctl_power_cut(c->after, c->torn);
    Bytes data(4 * 512, 0x5A);
    tvex_stor_write_sectors(&client, 0, 2, data.data());
    tvex_stor_write_sectors(&client, 2, 2, data.data() + 1024);
}

TEST_F(TeeStorageTest, PowerCutEndsTheBootInsideACallAndMayTearASector) {
    char path[512];
    ASSERT_EQ(tee_ctl_partition_path(3, kGuid, 0, path, sizeof path), 0);
    for (CutCase c : {CutCase{0, 0}, CutCase{1, 0}, CutCase{1, 47}, CutCase{3, 511},
                      CutCase{2, 512}, CutCase{4, 0}}) {
        SCOPED_TRACE(std::to_string(c.after) + "/" + std::to_string(c.torn));
        unlink(path);
        int status = tee_test::RunInChild(WriteFourSectors, &c);
        Bytes file = tee_test::ReadFile(path);
        ASSERT_EQ(file.size(), 256u * 512);
        size_t written = c.after >= 4 ? 4 * 512 : static_cast<size_t>(c.after) * 512 + c.torn;
        EXPECT_EQ(status, c.after >= 4 ? 0 : TEE_POWER_CUT_EXIT);
        for (size_t i = 0; i < 4 * 512; ++i) {
            ASSERT_EQ(file[i], i < written ? 0x5A : 0) << i;
        }
    }
}

}  // namespace
