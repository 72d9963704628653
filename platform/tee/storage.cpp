// Sector storage of the TEE stand-in: one sparse file per (device id,
// partition GUID, partition number) in the TEE directory, 512-byte sectors.
// Reads and writes go straight to the file. Every sector written is entered
// in a journal, and a power cut can be armed that ends the process in the
// middle of a write, optionally leaving one sector torn.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "stand_in_state.h"
#include "tvex/tee_control.h"
#include "tvex/tvex.h"

namespace tee_stand_in {
namespace {

// Maps sector reads and writes made through handles to byte offsets in one file per partition, so
// contents outlive the process while everything else lives in a single Storage object. A caller
// first gets a device handle, then opens a client handle from it, and later calls turn the handle
// back into a table entry through lookup. Opening copies the partition's size and mode into the
// client, so tee_ctl_set_partition affects only opens that come after it. Successful writes count
// against an armed power cut and enter the journal, which the tee_ctl_journal_ calls read back.
constexpr uint32_t kHandleTag = 0x7E50D15Cu;

using Guid = std::array<uint8_t, 16>;
using PartitionKey = std::tuple<uint32_t, Guid, uint32_t>;

struct PartitionConfig {
    uint32_t sectors = TEE_DEFAULT_SECTORS;
    tee_partition_mode mode = TEE_PARTITION_PRESENT;
};

struct Device {
    uint32_t id;
    Guid guid;
};

struct Client {
    PartitionKey key;
    // Owned by the table entry: once the client is stored, forget_storage_handles is what closes
    // it.
    int fd;
    uint32_t sectors;
    tee_partition_mode mode;
};

struct JournalRun {
    PartitionKey key;
    uint32_t first;
    uint32_t count;
    uint32_t last_bytes;  // bytes of the run's last sector
};

struct Storage {
    std::map<PartitionKey, PartitionConfig> partitions;
    std::map<uint32_t, bool> absent_devices;
    Guid device3_guid{};
    std::vector<Device> devices;
    std::vector<Client> clients;
    // Whole sectors that may still be written before the cut. -1 means no cut is armed; 0 means
    // the next write of at least one sector ends the process.
    int64_t cut_after = -1;
    uint32_t torn_bytes = 0;
    // One record per write call; the journal is read sector by sector.
    std::vector<JournalRun> journal;
    // Sum of count over the runs in journal. Both must change together, since
    // tee_ctl_journal_entry checks its index against this sum.
    size_t journal_sectors = 0;
};

// Handles of an earlier boot never match: the tag word carries the boot.
uint32_t g_boot = 0;

Storage& storage() {
    static Storage s;
    return s;
}

Guid to_guid(const uint8_t* bytes) {
    // A null GUID gives sixteen zero bytes, so it names the same partition as an explicit zero
    // GUID.
    Guid g{};
    if (bytes != nullptr) memcpy(g.data(), bytes, g.size());
    return g;
}

PartitionConfig config_of(const PartitionKey& key) {
    // Uses find rather than operator[], so asking about a partition that was not configured adds
    // no entry and yields the defaults.
    auto it = storage().partitions.find(key);
    return it == storage().partitions.end() ? PartitionConfig{} : it->second;
}

std::string path_of(const PartitionKey& key) {
    // The longest name is 64 characters: 6 for "/part-", 10 digits, a dash, 32 hex digits, a dash,
    // 10 digits and 4 for ".img". It fits with its terminator, so n stays below the buffer size.
    char name[96];
    const Guid& g = std::get<1>(key);
    int n = snprintf(name, sizeof name, "/part-%u-", std::get<0>(key));
    for (uint8_t b : g) n += snprintf(name + n, sizeof name - n, "%02x", b);
    snprintf(name + n, sizeof name - n, "-%u.img", std::get<2>(key));
    return state().dir + name;
}

void make_handle(tvex_stor_handle* h, size_t index) {
    // Index 0 is stored as 1, which leaves 0 free to mean no handle.
    h->word[0] = static_cast<uint32_t>(index + 1);
    h->word[1] = kHandleTag + g_boot;
}

template <typename T>
T* lookup(std::vector<T>& table, const tvex_stor_handle* h) {
    if (h == nullptr || h->word[1] != kHandleTag + g_boot || h->word[0] == 0 ||
        h->word[0] > table.size()) {
        return nullptr;
    }
    // The pointer goes into the vector and is valid only until the next push_back or clear on that
    // table.
    return &table[h->word[0] - 1];
}

void journal(const Client& c, uint32_t first, uint32_t count, uint32_t last_bytes) {
    auto& s = storage();
    s.journal.push_back({c.key, first, count, last_bytes});
    s.journal_sectors += count;
}

bool write_all(int fd, const uint8_t* data, size_t size, off_t offset) {
    while (size > 0) {
        // pwrite may take fewer bytes than asked, so the loop goes on from where it stopped; an
        // error or a zero return ends it.
        ssize_t n = pwrite(fd, data, size, offset);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

}  // namespace

void forget_storage_handles() {
    auto& s = storage();
    // The descriptors must be closed before the table is cleared, as it holds the only record of
    // them.
    for (auto& c : s.clients) close(c.fd);
    s.clients.clear();
    s.devices.clear();
    ++g_boot;
}

void reset_storage() {
    // Must come first: assigning a fresh Storage drops the clients without closing their files.
    // g_boot lies outside Storage, so the new boot number survives the reset.
    forget_storage_handles();
    storage() = Storage{};
}

}  // namespace tee_stand_in

using namespace tee_stand_in;

extern "C" {

int tvex_stor_device_init(uint32_t device_id, const uint8_t partition_guid[16],
                          tvex_stor_handle* device) {
    if (device == nullptr) return TVEX_E_BAD_ARGUMENT;
    device->word[0] = device->word[1] = 0;
    auto& s = storage();
    auto absent = s.absent_devices.find(device_id);
    // An absent device still returns 0. The caller sees the absence in the zeroed handle, which
    // lookup then refuses.
    if (absent != s.absent_devices.end() && absent->second) return 0;
    s.devices.push_back({device_id, to_guid(partition_guid)});
    make_handle(device, s.devices.size() - 1);
    return 0;
}

int tvex_stor_device_get_info(const tvex_stor_handle* device, tvex_stor_device_info* info) {
    Device* d = lookup(storage().devices, device);
    if (d == nullptr || info == nullptr) return TVEX_E_BAD_ARGUMENT;
    memset(info, 0, sizeof *info);
    info->device_id = d->id;
    // Only the reported GUID changes for device 3; its partition files stay keyed by the GUID
    // given at init.
    const Guid& g = d->id == 3 ? storage().device3_guid : d->guid;
    memcpy(info->partition_guid, g.data(), 16);
    info->partition_count = 1;
    return 0;
}

int tvex_stor_open_partition(const tvex_stor_handle* device, uint32_t partition_number,
                             tvex_stor_handle* client) {
    if (client == nullptr) return TVEX_E_BAD_ARGUMENT;
    client->word[0] = client->word[1] = 0;
    Device* d = lookup(storage().devices, device);
    if (d == nullptr) return TVEX_E_BAD_ARGUMENT;
    if (state().dir.empty()) return TVEX_E_IO;
    PartitionKey key{d->id, d->guid, partition_number};
    PartitionConfig config = config_of(key);
    if (config.mode == TEE_PARTITION_ABSENT) return TVEX_E_NOT_FOUND;
    int fd = open(path_of(key).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return TVEX_E_IO;
    struct stat st;
    off_t size = static_cast<off_t>(config.sectors) * TEE_SECTOR_SIZE;
    // The file is only ever extended, so data from an earlier boot stays even if the partition is
    // now configured smaller. The added range is a hole that reads as zeros.
    if (fstat(fd, &st) != 0 || (st.st_size < size && ftruncate(fd, size) != 0)) {
        close(fd);
        return TVEX_E_IO;
    }
    storage().clients.push_back({key, fd, config.sectors, config.mode});
    make_handle(client, storage().clients.size() - 1);
    return 0;
}

int tvex_stor_client_get_info(const tvex_stor_handle* client, tvex_stor_client_info* info) {
    Client* c = lookup(storage().clients, client);
    if (c == nullptr || info == nullptr) return TVEX_E_BAD_ARGUMENT;
    info->sector_size = TEE_SECTOR_SIZE;
    info->sector_count = c->sectors;
    return 0;
}

int tvex_stor_read_sectors(const tvex_stor_handle* client, uint32_t first_sector, uint32_t count,
                           void* buffer) {
    Client* c = lookup(storage().clients, client);
    if (c == nullptr || buffer == nullptr) return TVEX_E_BAD_ARGUMENT;
    // Subtracting after the first check avoids the wrap that first_sector + count could have:
    // 0xFFFFFFFF + 2 would come out as 1. A count of 0 at the very end passes.
    if (first_sector > c->sectors || count > c->sectors - first_sector) return TVEX_E_BAD_ARGUMENT;
    if (c->mode == TEE_PARTITION_READS_FAIL) return TVEX_E_IO;
    size_t size = static_cast<size_t>(count) * TEE_SECTOR_SIZE;
    // Widened before multiplying, since sector 8388608 already lies at 4 GiB, beyond 32 bits.
    off_t offset = static_cast<off_t>(first_sector) * TEE_SECTOR_SIZE;
    auto* out = static_cast<uint8_t*>(buffer);
    while (size > 0) {
        ssize_t n = pread(c->fd, out, size, offset);
        if (n <= 0) return TVEX_E_IO;
        out += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return 0;
}

int tvex_stor_write_sectors(const tvex_stor_handle* client, uint32_t first_sector, uint32_t count,
                            const void* buffer) {
    Client* c = lookup(storage().clients, client);
    if (c == nullptr || buffer == nullptr) return TVEX_E_BAD_ARGUMENT;
    if (first_sector > c->sectors || count > c->sectors - first_sector) return TVEX_E_BAD_ARGUMENT;
    // Refused before the cut is looked at, so a failing partition neither uses up the armed
    // sectors nor adds to the journal.
    if (c->mode == TEE_PARTITION_WRITES_FAIL) return TVEX_E_IO;
    auto& s = storage();
    const auto* data = static_cast<const uint8_t*>(buffer);
    // With a cut after 5 sectors, a write of 3 goes through whole and leaves 2. A following write
    // of 4 takes the loop below: two whole sectors, then the cut at the third. A write that
    // exactly uses up the rest still returns 0.
    if (s.cut_after < 0 || s.cut_after >= static_cast<int64_t>(count)) {
        if (!write_all(c->fd, data, static_cast<size_t>(count) * TEE_SECTOR_SIZE,
                       static_cast<off_t>(first_sector) * TEE_SECTOR_SIZE)) {
            return TVEX_E_IO;
        }
        journal(*c, first_sector, count, TEE_SECTOR_SIZE);
        if (s.cut_after >= 0) s.cut_after -= count;
        return 0;
    }
    // The cut falls inside this call: sector by sector up to it.
    for (uint32_t i = 0; i < count; ++i) {
        off_t offset = static_cast<off_t>(first_sector + i) * TEE_SECTOR_SIZE;
        const uint8_t* sector = data + static_cast<size_t>(i) * TEE_SECTOR_SIZE;
        if (s.cut_after == 0) {
            // Only the front of the sector is replaced; the bytes after torn_bytes keep their old
            // content.
            if (s.torn_bytes > 0) write_all(c->fd, sector, s.torn_bytes, offset);
            journal(*c, first_sector + i, 1, s.torn_bytes);
            // Ends the process without running destructors or exit handlers, so nothing gets
            // tidied up after the cut. What pwrite has taken is already with the kernel and is
            // there for the next process.
            _exit(TEE_POWER_CUT_EXIT);
        }
        if (!write_all(c->fd, sector, TEE_SECTOR_SIZE, offset)) return TVEX_E_IO;
        journal(*c, first_sector + i, 1, TEE_SECTOR_SIZE);
        --s.cut_after;
    }
    return 0;
}

void tee_ctl_set_partition(uint32_t device_id, const uint8_t guid[16], uint32_t partition_number,
                           uint32_t sectors, enum tee_partition_mode mode) {
    PartitionConfig& config = storage().partitions[{device_id, to_guid(guid), partition_number}];
    config.sectors = sectors == 0 ? TEE_DEFAULT_SECTORS : sectors;
    config.mode = mode;
}

int tee_ctl_partition_path(uint32_t device_id, const uint8_t guid[16], uint32_t partition_number,
                           char* path, size_t path_size) {
    std::string p = path_of({device_id, to_guid(guid), partition_number});
    // The terminator counts too: a path of 70 characters needs a path_size of 71.
    if (path == nullptr || p.size() + 1 > path_size) return -1;
    memcpy(path, p.c_str(), p.size() + 1);
    return 0;
}

void tee_ctl_set_device_absent(uint32_t device_id, int absent) {
    storage().absent_devices[device_id] = absent != 0;
}

void tee_ctl_set_device3_guid(const uint8_t guid[16]) { storage().device3_guid = to_guid(guid); }

void tee_ctl_power_cut(int64_t sectors, uint32_t torn_bytes) {
    storage().cut_after = sectors < 0 ? -1 : sectors;
    // Capped at one sector, so the torn write cannot spill into the next sector or read past the
    // caller's buffer.
    storage().torn_bytes = torn_bytes > TEE_SECTOR_SIZE ? TEE_SECTOR_SIZE : torn_bytes;
}

size_t tee_ctl_journal_count(void) { return storage().journal_sectors; }

int tee_ctl_journal_entry(size_t index, tee_journal_entry* entry) {
    auto& s = storage();
    if (entry == nullptr || index >= s.journal_sectors) return -1;
    for (const JournalRun& run : s.journal) {
        // Walks the runs until the index falls inside one. With runs of 3 and 2 sectors, index 4
        // becomes 1 in the second run, its last sector, and so reports last_bytes. Runs of 0
        // sectors are passed over.
        if (index >= run.count) {
            index -= run.count;
            continue;
        }
        *entry = tee_journal_entry{};
        entry->device_id = std::get<0>(run.key);
        memcpy(entry->guid, std::get<1>(run.key).data(), 16);
        entry->partition_number = std::get<2>(run.key);
        entry->sector = run.first + static_cast<uint32_t>(index);
        entry->bytes = index + 1 == run.count ? run.last_bytes : TEE_SECTOR_SIZE;
        return 0;
    }
    return -1;
}

void tee_ctl_journal_clear(void) {
    storage().journal.clear();
    storage().journal_sectors = 0;
}

}  // extern "C"
