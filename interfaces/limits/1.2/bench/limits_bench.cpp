// Thermal limits 1.2 call costs, each beside its limit in the same run:
//  - getCurrentThermalHeadRoom (code 6) between two processes, next to an
//    empty two-way call (startHeadRoomCalculation) to the same server and a
//    raw SOCK_SEQPACKET ping-pong of code 6's request and reply sizes;
//  - BsLimits::getCurrentThermalHeadRoom with tracing off, next to the
//    direct virtual call of the implementation it forwards to.

#include <benchmark/benchmark.h>
#include <hidl/testing/process_helpers.h>
#include <hidl/testing/raw_echo.h>
#include <hidl/testing/wire_support.h>
#include <vendor/wlx/hardware/limits/1.2/BnHwLimits.h>
#include <vendor/wlx/hardware/limits/1.2/BpHwLimits.h>
#include <vendor/wlx/hardware/limits/1.2/BsLimits.h>

#include <memory>

#include "test_limits.h"

namespace {

using namespace limits_test;

// The quiet test server in a child process, under a private service manager.
struct Remote {
    Remote() {
        if (!manager.ok()) return;
        server = std::make_unique<hidl_test::ChildProcess>(
            LIMITS_TEST_SERVER_PATH, std::vector<std::string>{"serve", "bench", "quiet"});
        service = V1_2::ILimits::getService("bench");
    }
    transport::testing::ServiceManagerFixture manager;
    std::unique_ptr<hidl_test::ChildProcess> server;
    sp<V1_2::ILimits> service;
};

Remote& remote() {
    static Remote* r = new Remote;
    return *r;
}

void HeadRoom(V1_2::ILimits& limits, benchmark::State& state) {
    auto ret = limits.getCurrentThermalHeadRoom(V1_2::TemperatureType::CPU, 2, 3,
                                                [](const ThermalStatus& s, double h) {
                                                    benchmark::DoNotOptimize(s.code);
                                                    benchmark::DoNotOptimize(h);
                                                });
    if (!ret.isOk()) state.SkipWithError(ret.description().c_str());
}

void BM_Code6_CrossProcess(benchmark::State& state) {
    if (remote().service == nullptr) return state.SkipWithError("no test server");
    for (auto _ : state) HeadRoom(*remote().service, state);
}
BENCHMARK(BM_Code6_CrossProcess);

void BM_EmptyTwoWay_CrossProcess(benchmark::State& state) {
    if (remote().service == nullptr) return state.SkipWithError("no test server");
    for (auto _ : state) {
        if (!remote().service->startHeadRoomCalculation().isOk()) state.SkipWithError("failed");
    }
}
BENCHMARK(BM_EmptyTwoWay_CrossProcess);

void BM_RawPingPong_Code6Sizes(benchmark::State& state) {
    // The bytes code 6 puts on the wire each way, as proxy and stub write them.
    sp<wv_test::RecordingBinder> binder = new wv_test::RecordingBinder;
    sp<V1_2::ILimits> proxy = new V1_2::BpHwLimits(binder);
    (void)proxy->getCurrentThermalHeadRoom(V1_2::TemperatureType::CPU, 2, 3, [](auto, auto) {})
        .isOk();
    std::vector<uint8_t> request = binder->request, reply;
    sp<V1_2::BnHwLimits> stub = new V1_2::BnHwLimits(new TestLimits(false));
    ::android::hardware::Parcel written, received, out;
    written.writeInterfaceToken(V1_2::ILimits::descriptor);
    written.writeInt32(0);
    written.writeUint32(2);
    written.writeInt32(3);
    wv_test::Deliver(written, &received);
    (void)stub->onTransact(6, received, &out, 0, [&](::android::hardware::Parcel& r) {
        reply.assign(r.data(), r.data() + r.dataSize());
    });
    hidl_test::RawEcho echo(reply.size());
    for (auto _ : state) echo.RoundTrip(request, &reply);
}
BENCHMARK(BM_RawPingPong_Code6Sizes);

void BM_BsGetCurrentThermalHeadRoom(benchmark::State& state) {
    sp<V1_2::ILimits> bs = new V1_2::BsLimits(new TestLimits(false));
    for (auto _ : state) HeadRoom(*bs, state);
}
BENCHMARK(BM_BsGetCurrentThermalHeadRoom);

void BM_DirectVirtualCall(benchmark::State& state) {
    sp<V1_2::ILimits> impl = new TestLimits(false);
    for (auto _ : state) HeadRoom(*impl, state);
}
BENCHMARK(BM_DirectVirtualCall);

}  // namespace
