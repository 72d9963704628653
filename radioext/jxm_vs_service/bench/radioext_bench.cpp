// A ping through the library, the client stand-in and the simulated modem,
// beside a raw SOCK_SEQPACKET ping-pong of the same frames; encoding a
// config write beside a memcpy of its bytes.

#include <benchmark/benchmark.h>
#include <hidl/testing/raw_echo.h>
#include <jxm/codec.h>
#include <jxm/frame.h>
#include <platform/host/sys_path.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "SimModem.h"
#include "jxm_vs_client.h"
#include "jxm_vs_service.h"

namespace {

using namespace ::vendor::vantor::radioext::V1_0::implementation;

// Drops log lines so that writing them doesn't count in the timings.
void Quiet(const __android_logger_data*, const char*) {}

bool ConnectOnce() {
    // The initialiser of a static runs once per process, so later calls, including repeated runs
    // of the benchmark, reuse the connection. A failure is remembered too and isn't retried.
    static bool connected = [] {
        // A writable array, since mkdtemp replaces the X characters in place.
        char dir[] = "/tmp/radioext-bench-XXXXXX";
        std::string path = mkdtemp(dir);
        setenv("WV_JXM_SOCKET_DIR", path.c_str(), 1);
        platform::host::SetSysRootForTesting(path);
        // Static so that the modem outlives this lambda and goes on answering during the
        // benchmark.
        static sim::modem::SimModem modem(path);
        if (!modem.Start()) return false;
        __android_log_set_logger(Quiet);
        jxm_vs_initialize_jxm_vendor_service();
        // The client appears some time after initialisation, so it is polled for in 1 ms steps,
        // 5000 at most, or about five seconds.
        for (int i = 0; i < 5000 && jxm_vs_current_client() == nullptr; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return jxm_vs_current_client() != nullptr;
    }();
    return connected;
}

void BM_PingThroughLibrary(benchmark::State& state) {
    if (!ConnectOnce()) {
        state.SkipWithError("no connection");
        return;
    }
    char reply[4];
    for (auto _ : state) {
        if (jxm_vs_send_ping_req("ping", reply) != 0) state.SkipWithError("ping failed");
    }
}
// Real time, because the calling thread mostly waits for the other side and its CPU time would
// leave that out.
BENCHMARK(BM_PingThroughLibrary)->UseRealTime();

void BM_RawPingPongOfTheSameFrames(benchmark::State& state) {
    // One type byte, two length bytes with the low one first (4), then the four letters: 7 bytes,
    // the same size as the reply's TLV below.
    const uint8_t body[] = {0x01, 0x04, 0x00, 'p', 'i', 'n', 'g'};
    std::vector<uint8_t> request = jxm::BuildFrame(0, 1, 0, body, sizeof body);
    hidl_test::RawEcho echo(jxm::kFrameHeaderSize + 7);  // header and TLV 0x02
    std::vector<uint8_t> reply(jxm::kFrameHeaderSize + 7);
    for (auto _ : state) echo.RoundTrip(request, &reply);
}
BENCHMARK(BM_RawPingPongOfTheSameFrames)->UseRealTime();

void BM_EncodeConfigWrite(benchmark::State& state) {
    jxm::MessageRef ref;
    jxm::FindMessage(&jxm_vs_jxm_idl_service_object_v01, JXM_IDL_REQUEST,
                     JXM_CONFIG_WRITE_REQ_V01, &ref);
    auto request = std::make_unique<jxm_config_write_req_msg_v01>();
    // Fills the whole struct with a non-zero byte before timing starts, so the loop measures
    // encoding alone.
    memset(request.get(), 0x5A, sizeof *request);
    std::vector<uint8_t> body;
    for (auto _ : state) {
        jxm::Encode(ref, request.get(), sizeof *request, &body);
        benchmark::DoNotOptimize(body.data());
    }
    // The encoded size is known only after the loop has run; it is the body's size that counts,
    // not the struct's.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_EncodeConfigWrite);

void BM_MemcpyOfTheConfigWriteBytes(benchmark::State& state) {
    // The size is written out here, whereas the encoder's benchmark takes it from its body, so the
    // two rates describe equal work only while both sizes agree.
    std::vector<uint8_t> from(4635, 0x5A), to(4635);
    for (auto _ : state) {
        memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        // Makes the compiler treat the copied bytes as read, so it can't drop the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 4635);
}
BENCHMARK(BM_MemcpyOfTheConfigWriteBytes);

}  // namespace
