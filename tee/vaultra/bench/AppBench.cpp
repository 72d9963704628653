// The application end to end beside its floors: GetVariable of the last of
// 300 variables through the request gate and the dispatcher beside a direct
// TzGetVariable (the framing's cost), and Initialize over four full
// 256-sector partitions beside pread of the sectors it reads.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "RequestGate.h"
#include "UefiLib.h"
#include "UnicodeVars.h"
#include "VariableInitialize.h"
#include "VariableRead.h"
#include "VariableState.h"
#include "VariableTable.h"
#include "VaultraTestSupport.h"
#include "tvex/tee_control.h"

namespace {

using vaultra_test::Bytes;
using vaultra_test::G;
using vaultra_test::Name;
using vaultra_test::NwClient;

// Files on tmpfs when it is there, so storage costs what a copy costs.
const bool kTmpfs = [] {
    return access("/dev/shm", W_OK) == 0 && setenv("TMPDIR", "/dev/shm", 0) == 0;
}();

constexpr int kVariables = 300;
constexpr uint32_t kValueSize = 32;
const uint8_t kZeroGuid[16] = {};

std::string VarName(int i) { return "Variable" + std::to_string(i); }

// A first load in a fresh boot over its own TEE directory, initialised.
struct Store {
    tee_test::TempDir dir;
    NwClient client;

    Store() {
        tee_ctl_reset();
        tee_ctl_set_dir(dir.path().c_str());
        vaultra_test::LoadApplication(true);
        if (client.Initialize(vaultra_test::DefaultParameterBlock()) != EFI_SUCCESS) abort();
    }
    ~Store() { vaultra_test::ResetApplication(); }
};

struct ThreeHundredVariables : Store {
    ThreeHundredVariables() {
        const Bytes value(kValueSize, 7);
        for (int i = 0; i < kVariables; ++i) {
            if (client.SetVariable(Name(VarName(i)), *G(1), 0x7, value) != EFI_SUCCESS) abort();
        }
    }
};

void BM_GetVariableThroughGate(benchmark::State& state) {
    ThreeHundredVariables s;
    // One buffer laid out once: the request, then the response.
    const Bytes request =
        NwClient::GetVariableRequest(Name(VarName(kVariables - 1)), *G(1), kValueSize);
    std::vector<uint8_t> buffer(request.size() + 24 + kValueSize);
    memcpy(buffer.data(), request.data(), request.size());
    uint8_t* response = buffer.data() + request.size();
    for (auto _ : state) {
        HandleVarServiceRequest(buffer.data(), request.size(), response, 24 + kValueSize);
        benchmark::DoNotOptimize(response[8]);
    }
    if (ReadU32(response + 8) != EFI_SUCCESS) state.SkipWithError("GetVariable failed");
}
BENCHMARK(BM_GetVariableThroughGate);

void BM_GetVariableDirect(benchmark::State& state) {
    ThreeHundredVariables s;
    const std::vector<CHAR16> name = Name(VarName(kVariables - 1));
    uint8_t data[kValueSize];
    EFI_STATUS status = EFI_SUCCESS;
    for (auto _ : state) {
        uint32_t attributes = 0, size = sizeof data;
        status = TzGetVariable(name.data(), G(1), &attributes, &size, data);
        benchmark::DoNotOptimize(data[0]);
    }
    if (status != EFI_SUCCESS) state.SkipWithError("TzGetVariable failed");
}
BENCHMARK(BM_GetVariableDirect);

// Four non-volatile tables filled to capacity and synced: the next boot's
// Initialize reads them back whole.
struct FullPartitions : Store {
    FullPartitions() {
        const uint8_t value[200] = {1};
        const uint8_t metadata[40] = {};
        for (uint32_t id : {kTableBsNvNs, kTableRtNvS, kTableRtNvNs, kTableRtNvNsHr}) {
            const uint32_t metadataSize = id == kTableRtNvS ? 40 : 0;
            for (int i = 0;; ++i) {
                if (SetVariableEx(gVariableTables[id], Name(VarName(i)).data(), G(2), sizeof value,
                                  value, metadataSize ? metadata : nullptr,
                                  metadataSize ? &metadataSize : nullptr) != EFI_SUCCESS) {
                    break;
                }
            }
            if (SyncTable(gVariableTables[id]) != EFI_SUCCESS) abort();
        }
    }
};

void BM_InitializeFullPartitions(benchmark::State& state) {
    FullPartitions s;
    const Bytes request = NwClient::InitializeRequest(vaultra_test::DefaultParameterBlock());
    std::vector<uint8_t> buffer(request.size() + 12);
    memcpy(buffer.data(), request.data(), request.size());
    for (auto _ : state) {
        state.PauseTiming();
        vaultra_test::LoadApplication(true);
        state.ResumeTiming();
        HandleVarServiceRequest(buffer.data(), request.size(), buffer.data() + request.size(), 12);
    }
    if (ReadU32(buffer.data() + request.size() + 8) != EFI_SUCCESS ||
        gVariableInit.FallbackBits != 0) {
        state.SkipWithError("Initialize did not open the stored tables");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4 * 128 * 512);
}
BENCHMARK(BM_InitializeFullPartitions)->Unit(benchmark::kMicrosecond);

std::vector<std::string> PartitionPaths() {
    std::vector<std::string> paths;
    for (uint32_t id : {2u, 3u, 4u, 6u}) {
        char path[512];
        tee_ctl_partition_path(3, kZeroGuid, id, path, sizeof path);
        paths.push_back(path);
    }
    return paths;
}

// The floor: one half of each partition (its header, 126 data sectors and
// the header copy) read with pread.
void BM_PreadFullPartitions(benchmark::State& state) {
    FullPartitions s;
    std::vector<int> fds;
    for (const std::string& path : PartitionPaths()) {
        fds.push_back(open(path.c_str(), O_RDONLY | O_CLOEXEC));
        if (fds.back() < 0) abort();
    }
    std::vector<uint8_t> half(128 * 512);
    for (auto _ : state) {
        for (int fd : fds) {
            if (pread(fd, half.data(), half.size(), 0) != static_cast<ssize_t>(half.size())) {
                state.SkipWithError("pread failed");
            }
            benchmark::DoNotOptimize(half[0]);
        }
    }
    for (int fd : fds) close(fd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4 * 128 * 512);
}
BENCHMARK(BM_PreadFullPartitions)->Unit(benchmark::kMicrosecond);

// The same with each file opened and closed around its read, as the TEE
// stand-in opens a partition per table.
void BM_OpenPreadCloseFullPartitions(benchmark::State& state) {
    FullPartitions s;
    const std::vector<std::string> paths = PartitionPaths();
    std::vector<uint8_t> half(128 * 512);
    for (auto _ : state) {
        for (const std::string& path : paths) {
            const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 ||
                pread(fd, half.data(), half.size(), 0) != static_cast<ssize_t>(half.size())) {
                state.SkipWithError("read failed");
            }
            close(fd);
            benchmark::DoNotOptimize(half[0]);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4 * 128 * 512);
}
BENCHMARK(BM_OpenPreadCloseFullPartitions)->Unit(benchmark::kMicrosecond);

}  // namespace
