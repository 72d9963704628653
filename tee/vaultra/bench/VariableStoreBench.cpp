// Variable table costs beside their floors: lookups beside one memcmp pass
// over the used bytes, replacing the first entry beside moving the tail,
// SyncTable beside one pwrite of the same image.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "UefiLib.h"
#include "VariableTable.h"
#include "VaultraTestSupport.h"
#include "tvex/tee_control.h"

namespace {

using vaultra_test::G;
using vaultra_test::Name;

// Files on tmpfs when it is there, so the storage floor is the copy.
const bool kTmpfs = [] {
    return access("/dev/shm", W_OK) == 0 && setenv("TMPDIR", "/dev/shm", 0) == 0;
}();

std::string VarName(int i) { return "Variable" + std::to_string(i); }

// A full 64512-byte stored table: one GUID, values of `valueSize` bytes.
struct FullTable {
    tee_test::TempDir dir;
    TableInfoEntry entry = vaultra_test::Entry(3, 0, 4);
    VariableTableHandle* table = nullptr;
    int last = 0;

    explicit FullTable(size_t valueSize = 32) {
        tee_ctl_reset();
        tee_ctl_set_dir(dir.path().c_str());
        vaultra_test::ResetApplication();
        FormatTable(&table, &entry, 0, 0x7, 0);
        std::vector<uint8_t> data(valueSize, 1);
        for (int i = 0;; ++i) {
            if (SetVariableEx(table, Name(VarName(i)).data(), G(1),
                              static_cast<uint32_t>(data.size()), data.data(), nullptr,
                              nullptr) != EFI_SUCCESS) {
                break;
            }
            last = i;
        }
    }
    ~FullTable() { vaultra_test::ResetApplication(); }
    uint32_t Used() const { return ReadU32(table->Image + 8); }
};

void BM_GetVariableLastEntry(benchmark::State& state) {
    FullTable t(static_cast<size_t>(state.range(0)));
    std::vector<CHAR16> name = Name(VarName(t.last));
    uint8_t data[128];
    for (auto _ : state) {
        uint32_t size = sizeof data;
        benchmark::DoNotOptimize(
            GetVariableEx(t.table, name.data(), G(1), &size, data, nullptr, nullptr));
    }
    state.counters["used"] = t.Used();
    state.counters["entries"] = t.last + 1;
}
BENCHMARK(BM_GetVariableLastEntry)->Arg(32)->Arg(64);

void BM_GetVariableMiss(benchmark::State& state) {
    FullTable t(static_cast<size_t>(state.range(0)));
    std::vector<CHAR16> name = Name("NotThere");
    uint8_t data[128];
    for (auto _ : state) {
        uint32_t size = sizeof data;
        benchmark::DoNotOptimize(
            GetVariableEx(t.table, name.data(), G(1), &size, data, nullptr, nullptr));
    }
}
BENCHMARK(BM_GetVariableMiss)->Arg(32)->Arg(64);

void BM_MemcmpUsedBytes(benchmark::State& state) {
    FullTable t;
    std::vector<uint8_t> copy(t.table->Image, t.table->UsedEnd);
    for (auto _ : state) {
        benchmark::DoNotOptimize(memcmp(t.table->Image, copy.data(), copy.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * copy.size()));
}
BENCHMARK(BM_MemcmpUsedBytes);

void BM_ReplaceFirstEntry(benchmark::State& state) {
    FullTable t;
    std::vector<CHAR16> name = Name(VarName(0));
    uint8_t small[28] = {2}, large[32] = {3};
    bool flip = false;
    for (auto _ : state) {
        // Alternating sizes moves the whole tail each time.
        flip = !flip;
        benchmark::DoNotOptimize(SetVariableEx(t.table, name.data(), G(1), flip ? 28 : 32,
                                               flip ? small : large, nullptr, nullptr));
    }
}
BENCHMARK(BM_ReplaceFirstEntry);

void BM_MemmoveTail(benchmark::State& state) {
    FullTable t;
    uint8_t* first = t.table->Image + 40;
    uint32_t entrySize = ReadU32(first);
    size_t tail = static_cast<size_t>(t.table->UsedEnd - (first + entrySize));
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        uint8_t* from = first + entrySize - (flip ? 0 : 4);
        memmove(flip ? from - 4 : from + 4, from, tail);
        benchmark::ClobberMemory();
    }
    state.counters["tail"] = static_cast<double>(tail);
}
BENCHMARK(BM_MemmoveTail);

void BM_SyncTable126Sectors(benchmark::State& state) {
    FullTable t;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SyncTable(t.table));
        tee_ctl_journal_clear();
    }
    state.counters["sectors"] = (t.Used() + 511) / 512;
}
BENCHMARK(BM_SyncTable126Sectors);

// The same sectors SyncTable writes (header, image, copy) in one call.
void BM_PwriteSameBytes(benchmark::State& state) {
    FullTable t;
    std::string path = t.dir.file("pwrite.img");
    int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
    size_t bytes = ((t.Used() + 511) / 512 + 2) * 512;
    std::vector<uint8_t> sectors(bytes);
    memcpy(sectors.data() + 512, t.table->Image, t.Used());
    for (auto _ : state) {
        benchmark::DoNotOptimize(pwrite(fd, sectors.data(), bytes, 128 * 512));
    }
    state.counters["tmpfs"] = kTmpfs;
    close(fd);
}
BENCHMARK(BM_PwriteSameBytes);

}  // namespace
