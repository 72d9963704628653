// Partition bytes into OpenTable, then every read over the table it gives.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "StoragePartition.h"
#include "UefiLib.h"
#include "VariableRead.h"
#include "VariableState.h"
#include "VariableTable.h"
#include "tvex/tee_control.h"

namespace {

constexpr uint32_t kSectors = 32;

const std::string& Path() {
    static std::string path = [] {
        char dir[] = "/tmp/vaultra-fuzz-XXXXXX";
        if (mkdtemp(dir) == nullptr) abort();
        tee_ctl_set_dir(dir);
        tee_ctl_set_partition(3, nullptr, 4, kSectors, TEE_PARTITION_PRESENT);
        char p[512];
        tee_ctl_partition_path(3, nullptr, 4, p, sizeof p);
        return std::string(p);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = Path();
    // Each input is one boot: the TEE forgets the last one's handles.
    tee_ctl_reboot();
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) abort();
    // The input lays out half A (header, data) and half B; the copies mirror
    // the headers so the halves can be valid.
    size_t limit = kSectors * 512;
    if (size > limit) size = limit;
    if (ftruncate(fd, limit) != 0 || pwrite(fd, data, size, 0) < 0) abort();
    uint8_t sector[512] = {};
    memcpy(sector, data, size < 512 ? size : 512);
    pwrite(fd, sector, 512, 15 * 512);
    if (size > 16 * 512) {
        memset(sector, 0, sizeof sector);
        memcpy(sector, data + 16 * 512, size - 16 * 512 < 512 ? size - 16 * 512 : 512);
        pwrite(fd, sector, 512, 31 * 512);
    }
    close(fd);

    TableInfoEntry entry{3, {}, 4};
    VariableTableHandle* table = nullptr;
    if (OpenTable(&table, &entry) == EFI_SUCCESS) {
        gVariableTables[kTableRtNvNs] = table;
        gTableCount = 4;
        CHAR16 name[128] = {};
        EFI_GUID guid{};
        for (int i = 0; i < 1000; ++i) {
            uint32_t nameSize = sizeof name;
            if (TzGetNextVariableName(&nameSize, name, &guid) != EFI_SUCCESS) break;
            uint8_t value[256];
            uint32_t attributes = 0, valueSize = sizeof value;
            TzGetVariable(name, &guid, &attributes, &valueSize, value);
            valueSize = 0;
            TzGetVariable(name, &guid, &attributes, &valueSize, nullptr);
        }
        uint64_t a, b, c;
        TzQueryVariableInfo(0x7, &a, &b, &c);
        SyncTable(table);
        gVariableTables[kTableRtNvNs] = nullptr;
        ReleaseTable(&table);
    }
    return 0;
}
