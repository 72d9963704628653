// Calls of the root and its services across processes, each beside the raw
// SOCK_SEQPACKET limit of the same bytes in the same run (a child process
// that answers every packet with a packet of the reply's size):
// - oosInform (no argument, no result) beside a raw ping-pong of its request
//   and reply, and beside the runtime's transaction of the same request;
// - getExtensionWlxAGnss (a binder as result) beside a raw ping-pong of its
//   request and reply, object table entry included;
// - gnssLocationBatchingCb with 1000 locations (about 96 KB) to a callback in
//   the server process beside the encoding of the same arguments into a
//   parcel plus a raw ping-pong of the request's bytes (one packet, where the
//   transport sends two fragments) and the status reply.

#include <aidl/vendor/wlx/gnss/IWlxFlpServiceCallback.h>
#include <aidl/vendor/wlx/gnss/IWlxAGnss.h>
#include <aidl/vendor/wlx/gnss/IWlxGnss.h>
#include <aidl/vendor/wlx/gnss/IWlxRilInfoMonitor.h>
#include <android/binder_manager.h>
#include <android/binder_parcel_utils.h>
#include <benchmark/benchmark.h>
#include <hidl/testing/process_helpers.h>
#include <hidl/testing/raw_echo.h>

#include <functional>
#include <string>
#include <vector>

#include "binder_ndk/testing/BinderAccess.h"
#include "binder_ndk/testing/TransactionRecorder.h"

namespace {

using namespace ::aidl::vendor::wlx::gnss;  // NOLINT: the package's types
using binder_ndk::testing::requestBytesOf;
using ndk::SpAIBinder;

// Bytes the transport puts around a parcel: its frame header, and per binder
// object a table entry (id, key length, the owner's key "p<pid>-" and 16
// hexadecimal digits).
constexpr size_t kFrameBytes = 40;
size_t objectEntryBytes(pid_t owner) { return 8 + 1 + 2 + std::to_string(owner).size() + 16; }

constexpr size_t kStatusBytes = 4;  // a success status header
constexpr int kLocations = 1000;

// A private service manager and gnss_test_server, stopped at exit.
struct Setup {
    Setup()
        : manager(new transport::testing::ServiceManagerFixture()),
          name("gnss-bench-" + std::to_string(getpid())),
          server(new hidl_test::ChildProcess(TEST_SERVER_PATH, {name})) {
        root = IWlxGnss::fromBinder(SpAIBinder(AServiceManager_getService(name.c_str())));
        flpCallback = IWlxFlpServiceCallback::fromBinder(
            SpAIBinder(AServiceManager_getService((name + "-flp-callback").c_str())));
        if (root != nullptr) root->getExtensionWlxRilInfoMonitor(&ril);
        // The server and the manager must not outlive the benchmark (they
        // would hold its output open).
        atexit([] {
            delete instance->server;
            delete instance->manager;
        });
    }
    bool ok() const { return root != nullptr && flpCallback != nullptr && ril != nullptr; }

    transport::testing::ServiceManagerFixture* manager;
    std::string name;
    hidl_test::ChildProcess* server;
    std::shared_ptr<IWlxGnss> root;
    std::shared_ptr<IWlxFlpServiceCallback> flpCallback;
    std::shared_ptr<IWlxRilInfoMonitor> ril;
    static Setup* instance;
};
Setup* Setup::instance = nullptr;

Setup& setup() {
    if (Setup::instance == nullptr) Setup::instance = new Setup();
    return *Setup::instance;
}

// A raw ping-pong of `request` bytes answered by `reply` bytes.
void rawPingPong(benchmark::State& state, size_t request, size_t reply) {
    hidl_test::RawEcho echo(reply);
    std::vector<uint8_t> out(request), in(reply);
    for (auto _ : state) echo.RoundTrip(out, &in);
    state.counters["request"] = double(request);
    state.counters["reply"] = double(reply);
}

void BM_OosInform(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ok()) return state.SkipWithError("no server");
    for (auto _ : state) {
        if (!s.ril->oosInform().isOk()) return state.SkipWithError("call failed");
    }
}
BENCHMARK(BM_OosInform)->UseRealTime();

void BM_OosInform_RawPingPong(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ok()) return state.SkipWithError("no server");
    const size_t request = kFrameBytes + requestBytesOf([&] { s.ril->oosInform(); });
    rawPingPong(state, request, kFrameBytes + kStatusBytes);
}
BENCHMARK(BM_OosInform_RawPingPong)->UseRealTime();

// The runtime's own floor: the same request through AIBinder_transact, no
// generated code on this side.
void BM_OosInform_RuntimeTransact(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ok()) return state.SkipWithError("no server");
    SpAIBinder binder = s.ril->asBinder();
    for (auto _ : state) {
        ndk::ScopedAParcel in, out;
        AIBinder_prepareTransaction(binder.get(), in.getR());
        if (AIBinder_transact(binder.get(), IWlxRilInfoMonitor::TRANSACTION_oosInform, in.getR(),
                              out.getR(), FLAG_PRIVATE_VENDOR) != STATUS_OK) {
            return state.SkipWithError("call failed");
        }
    }
}
BENCHMARK(BM_OosInform_RuntimeTransact)->UseRealTime();

void BM_GetExtensionWlxAGnss(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ok()) return state.SkipWithError("no server");
    for (auto _ : state) {
        std::shared_ptr<IWlxAGnss> agnss;
        if (!s.root->getExtensionWlxAGnss(&agnss).isOk() || agnss == nullptr) {
            return state.SkipWithError("call failed");
        }
    }
}
BENCHMARK(BM_GetExtensionWlxAGnss)->UseRealTime();

void BM_GetExtensionWlxAGnss_RawPingPong(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ok()) return state.SkipWithError("no server");
    std::shared_ptr<IWlxAGnss> agnss;
    const size_t request =
        kFrameBytes + requestBytesOf([&] { s.root->getExtensionWlxAGnss(&agnss); });
    // The reply's data as the server writes it: a raw call of the same code.
    SpAIBinder binder = s.root->asBinder();
    ndk::ScopedAParcel in, out;
    AIBinder_prepareTransaction(binder.get(), in.getR());
    if (AIBinder_transact(binder.get(), IWlxGnss::TRANSACTION_getExtensionWlxAGnss, in.getR(),
                          out.getR(), FLAG_PRIVATE_VENDOR) != STATUS_OK) {
        return state.SkipWithError("call failed");
    }
    const size_t replyData = binder_ndk::testing::parcelBytes(out.get()).size();
    rawPingPong(state, request, kFrameBytes + replyData + objectEntryBytes(s.server->pid()));
}
BENCHMARK(BM_GetExtensionWlxAGnss_RawPingPong)->UseRealTime();

std::vector<WlxLocation> locations() {
    std::vector<WlxLocation> all(kLocations);
    for (int i = 0; i < kLocations; ++i) {
        WlxLocation& l = all[size_t(i)];
        l.int32Field1 = i;
        l.int64Field2 = 1700000000000 + i;
        l.doubleField3 = 47.37 + i * 1e-6;
        l.doubleField4 = 8.54 + i * 1e-6;
        l.doubleField5 = 408.5;
        l.floatField6 = 1.5f;
        l.byteField14 = 3;
    }
    return all;
}

void BM_GnssLocationBatchingCb1000(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ok()) return state.SkipWithError("no server");
    const WlxBatchOptions options{5};
    const std::vector<WlxLocation> batch = locations();
    for (auto _ : state) {
        if (!s.flpCallback->gnssLocationBatchingCb(options, batch).isOk()) {
            return state.SkipWithError("call failed");
        }
    }
    state.SetBytesProcessed(state.iterations() * int64_t(requestBytesOf([&] {
                                s.flpCallback->gnssLocationBatchingCb(options, batch);
                            })));
}
BENCHMARK(BM_GnssLocationBatchingCb1000)->UseRealTime();

void BM_GnssLocationBatchingCb1000_EncodeAndRawPingPong(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ok()) return state.SkipWithError("no server");
    const WlxBatchOptions options{5};
    const std::vector<WlxLocation> batch = locations();
    const size_t request = kFrameBytes + requestBytesOf([&] {
                               s.flpCallback->gnssLocationBatchingCb(options, batch);
                           });
    const size_t reply = kFrameBytes + kStatusBytes;
    hidl_test::RawEcho echo(reply);
    std::vector<uint8_t> out(request), in(reply);
    for (auto _ : state) {
        ndk::ScopedAParcel parcel(AParcel_create());
        if (ndk::AParcel_writeData(parcel.get(), options) != STATUS_OK ||
            ndk::AParcel_writeData(parcel.get(), batch) != STATUS_OK) {
            return state.SkipWithError("encoding failed");
        }
        benchmark::DoNotOptimize(AParcel_getDataSize(parcel.get()));
        echo.RoundTrip(out, &in);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(request - kFrameBytes));
    state.counters["request"] = double(request);
}
BENCHMARK(BM_GnssLocationBatchingCb1000_EncodeAndRawPingPong)->UseRealTime();

}  // namespace
