// Display offload 2.0 call costs, each beside its limit in the same run:
//  - addStaticText and a 64 KiB addTtfFontResource between two processes,
//    next to a raw SOCK_SEQPACKET ping-pong of the same request and reply
//    sizes;
//  - a status call dispatched into the stub, next to the direct virtual call
//    it ends in, with the allocations per call as a counter (zero expected).

#include <benchmark/benchmark.h>
#include <hidl/testing/raw_echo.h>
#include <servicemanager/testing/ServiceManagerFixture.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vendor/vantor_quorvel/displayoffload/2.0/BpHwDisplayOffload.h>

#include <vector>

#include "allocation_counter.h"
#include "stub_dispatch_support.h"
#include "test_display_offload.h"

extern char** environ;

namespace {

using namespace wv_test;
using ::android::sp;

constexpr size_t kFontBytes = 64 * 1024;

// The quiet test server in a child process, under a private service manager.
struct Remote {
    Remote() {
        char* argv[] = {const_cast<char*>(WV_TEST_SERVER_PATH), const_cast<char*>("bench"),
                        const_cast<char*>("quiet"), nullptr};
        if (!manager.ok() ||
            posix_spawn(&server, WV_TEST_SERVER_PATH, nullptr, nullptr, argv, environ) != 0) {
            return;
        }
        service = V2_0::IDisplayOffload::getService("bench");
    }
    ~Remote() {
        if (server > 0) {
            kill(server, SIGKILL);
            waitpid(server, nullptr, 0);
        }
    }
    transport::testing::ServiceManagerFixture manager;
    pid_t server = -1;
    sp<V2_0::IDisplayOffload> service;
};

Remote& remote() {
    static Remote* r = new Remote;
    return *r;
}

// Request bytes of one call, as its proxy writes them.
size_t RequestSize(const std::function<void(V2_0::IDisplayOffload&)>& call) {
    sp<RecordingBinder> binder = new RecordingBinder;
    sp<V2_0::IDisplayOffload> proxy = new V2_0::BpHwDisplayOffload(binder);
    call(*proxy);
    return binder->request.size();
}

void RawPingPong(benchmark::State& state, size_t requestBytes) {
    constexpr size_t kReplyBytes = 8;  // transport status and the Status value
    hidl_test::RawEcho echo(kReplyBytes);
    std::vector<uint8_t> request(requestBytes, 0x5a), reply(kReplyBytes);
    for (auto _ : state) echo.RoundTrip(request, &reply);
    state.SetBytesProcessed(state.iterations() * requestBytes);
}

void BM_RawPingPong_AddStaticTextSize(benchmark::State& state) {
    Samples s;
    RawPingPong(state, RequestSize([&](auto& i) { (void)i.addStaticText(s.staticText); }));
}
BENCHMARK(BM_RawPingPong_AddStaticTextSize);

void BM_AddStaticText_CrossProcess(benchmark::State& state) {
    Samples s;
    if (remote().service == nullptr) return state.SkipWithError("no server");
    for (auto _ : state) {
        if (!remote().service->addStaticText(s.staticText).isOk()) {
            return state.SkipWithError("call failed");
        }
    }
}
BENCHMARK(BM_AddStaticText_CrossProcess);

V2_0::TtfFontResource BigFont() {
    V2_0::TtfFontResource font;
    font.id = 3;
    font.ttfData.resize(kFontBytes);
    for (size_t i = 0; i < kFontBytes; ++i) font.ttfData[i] = static_cast<uint8_t>(i * 7);
    return font;
}

void BM_RawPingPong_AddTtfFontResource64KiBSize(benchmark::State& state) {
    V2_0::TtfFontResource font = BigFont();
    RawPingPong(state, RequestSize([&](auto& i) { (void)i.addTtfFontResource(font); }));
}
BENCHMARK(BM_RawPingPong_AddTtfFontResource64KiBSize);

void BM_AddTtfFontResource64KiB_CrossProcess(benchmark::State& state) {
    V2_0::TtfFontResource font = BigFont();
    if (remote().service == nullptr) return state.SkipWithError("no server");
    for (auto _ : state) {
        if (!remote().service->addTtfFontResource(font).isOk()) {
            return state.SkipWithError("call failed");
        }
    }
    state.SetBytesProcessed(state.iterations() * kFontBytes);
}
BENCHMARK(BM_AddTtfFontResource64KiB_CrossProcess);

void BM_DirectVirtualCall(benchmark::State& state) {
    sp<V2_0::IDisplayOffload> impl = new TestDisplayOffload(false);
    for (auto _ : state) benchmark::DoNotOptimize(impl->setRootResourceId(0x5511).isOk());
}
BENCHMARK(BM_DirectVirtualCall);

void BM_StubDispatchStatusCall(benchmark::State& state) {
    sp<TestDisplayOffload> impl = new TestDisplayOffload(false);
    StatusDispatch dispatch(new V2_0::BnHwDisplayOffload(impl));
    dispatch.Call();
    uint64_t before = AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(dispatch.Call());
    state.counters["allocs_per_call"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StubDispatchStatusCall);

}  // namespace
