// Generated assisted-GNSS calls beside what they stand against, in one run:
// dataConnClosedExt through the generated proxy to a server process beside
// the runtime's raw transaction of the same request bytes to the same server
// (and both again in one process); a cached getInterfaceVersion beside an
// atomic load.

#include <aidl/vendor/wlx/gnss/BnWlxAGnss.h>
#include <aidl/vendor/wlx/gnss/BpWlxAGnss.h>
#include <android/binder_manager.h>
#include <benchmark/benchmark.h>
#include <servicemanager/testing/ServiceManagerFixture.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

// The server is spawned with this array as its environment, so it sees the variables as they stand
// at that moment.
extern char** environ;

namespace {

using aidl::vendor::wlx::gnss::BnWlxAGnss;
using aidl::vendor::wlx::gnss::BpWlxAGnss;
using aidl::vendor::wlx::gnss::IWlxAGnss;
using aidl::vendor::wlx::gnss::IWlxAGnssCallback;
using aidl::vendor::wlx::gnss::WlxAGnssType;
using aidl::vendor::wlx::gnss::WlxApnType;
using ndk::ScopedAStatus;

// Target of the two in-process calls and of the version query. The methods do next to no work, so
// the timings show the call path and not the service.
class Service : public BnWlxAGnss {
  public:
    // The benchmarks send SUPL, so the answer is true and differs from the false that the
    // generated-call loops preset.
    ScopedAStatus dataConnClosedExt(WlxAGnssType type, bool* result) override {
        *result = type == WlxAGnssType::SUPL;
        return ScopedAStatus::ok();
    }
    ScopedAStatus dataConnFailedExt(WlxAGnssType, bool* result) override {
        *result = false;
        return ScopedAStatus::ok();
    }
    ScopedAStatus dataConnOpenExt(const std::string&, WlxApnType, WlxAGnssType,
                                  bool* result) override {
        *result = false;
        return ScopedAStatus::ok();
    }
    ScopedAStatus setCallbackExt(const std::shared_ptr<IWlxAGnssCallback>&) override {
        return ScopedAStatus::ok();
    }
};

// A private service manager and the test server, gone when the run ends.
struct Remote {
    Remote() {
        // Comes first, so that the spawn and the lookup below both happen with the private manager
        // already constructed.
        manager = new transport::testing::ServiceManagerFixture();
        // The pid keeps parallel runs apart: process 4321 uses agnss-bench-4321, both as the
        // server's argument and for the lookup.
        name = "agnss-bench-" + std::to_string(getpid());
        std::vector<std::string> args{TEST_SERVER_PATH, name};
        std::vector<char*> argv;
        // The pointers lead into the strings of args, so args must be complete before the first is
        // taken and must outlive the spawn.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn(&server, TEST_SERVER_PATH, nullptr, nullptr, argv.data(), environ);
        // The Remote object is never deleted, so no destructor would clean up. The lambda captures
        // nothing because atexit takes a plain function pointer; it reaches the object through
        // remote().
        atexit([] {
            Remote& r = remote();
            // With the initial -1, kill would signal every process this user may signal.
            if (r.server > 0) {
                kill(r.server, SIGKILL);
                // Reaps the killed child, so it is gone before its manager is deleted.
                waitpid(r.server, nullptr, 0);
            }
            delete r.manager;
        });
        gnss = IWlxAGnss::fromBinder(ndk::SpAIBinder(AServiceManager_getService(name.c_str())));
    }
    static Remote& remote() {
        static Remote* r = new Remote();
        return *r;
    }
    transport::testing::ServiceManagerFixture* manager;
    std::string name;
    pid_t server = -1;
    std::shared_ptr<IWlxAGnss> gnss;
};

void BM_DataConnClosedExt_Remote_Generated(benchmark::State& state) {
    // The first use of remote() starts the manager and the server; doing it here keeps that out of
    // the timed loop.
    std::shared_ptr<IWlxAGnss> proxy = Remote::remote().gnss;
    for (auto _ : state) {
        bool result = false;
        ScopedAStatus status = proxy->dataConnClosedExt(WlxAGnssType::SUPL, &result);
        benchmark::DoNotOptimize(result);
    }
}
// Much of a remote call is spent waiting for another process, which this thread's CPU time would
// miss, so wall time is used.
BENCHMARK(BM_DataConnClosedExt_Remote_Generated)->UseRealTime();

void BM_DataConnClosedExt_Remote_RawTransact(benchmark::State& state) {
    ndk::SpAIBinder binder = Remote::remote().gnss->asBinder();
    for (auto _ : state) {
        ndk::ScopedAParcel in;
        ndk::ScopedAParcel out;
        AIBinder_prepareTransaction(binder.get(), in.getR());
        AParcel_writeByte(in.get(), static_cast<int8_t>(WlxAGnssType::SUPL));
        // The transaction takes over the request parcel, so each pass prepares a new one. The
        // reply is left undecoded, unlike in the generated call, which also reads the status and
        // the bool.
        AIBinder_transact(binder.get(), IWlxAGnss::TRANSACTION_dataConnClosedExt, in.getR(),
                          out.getR(), FLAG_PRIVATE_VENDOR);
        benchmark::DoNotOptimize(out.get());
    }
}
BENCHMARK(BM_DataConnClosedExt_Remote_RawTransact)->UseRealTime();

void BM_DataConnClosedExt_Generated(benchmark::State& state) {
    auto service = ndk::SharedRefBase::make<Service>();
    // The proxy is built directly because fromBinder on a local binder returns the service itself,
    // and the call would then skip the parcels.
    auto proxy = ndk::SharedRefBase::make<BpWlxAGnss>(service->asBinder());
    for (auto _ : state) {
        bool result = false;
        ScopedAStatus status = proxy->dataConnClosedExt(WlxAGnssType::SUPL, &result);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_DataConnClosedExt_Generated);

void BM_DataConnClosedExt_RawTransact(benchmark::State& state) {
    auto service = ndk::SharedRefBase::make<Service>();
    ndk::SpAIBinder binder = service->asBinder();
    for (auto _ : state) {
        ndk::ScopedAParcel in;
        ndk::ScopedAParcel out;
        AIBinder_prepareTransaction(binder.get(), in.getR());
        AParcel_writeByte(in.get(), static_cast<int8_t>(WlxAGnssType::SUPL));
        AIBinder_transact(binder.get(), IWlxAGnss::TRANSACTION_dataConnClosedExt, in.getR(),
                          out.getR(), FLAG_PRIVATE_VENDOR);
        benchmark::DoNotOptimize(out.get());
    }
}
BENCHMARK(BM_DataConnClosedExt_RawTransact);

void BM_GetInterfaceVersion_Cached(benchmark::State& state) {
    auto service = ndk::SharedRefBase::make<Service>();
    auto proxy = ndk::SharedRefBase::make<BpWlxAGnss>(service->asBinder());
    int32_t version = 0;
    // Fills the proxy's cache before timing, so the loop sees only the cached path.
    proxy->getInterfaceVersion(&version);
    for (auto _ : state) {
        ScopedAStatus status = proxy->getInterfaceVersion(&version);
        benchmark::DoNotOptimize(version);
    }
}
BENCHMARK(BM_GetInterfaceVersion_Cached);

void BM_AtomicLoad(benchmark::State& state) {
    std::atomic<int32_t> cached{5};
    for (auto _ : state) {
        // A sequentially consistent load, the default order.
        int32_t version = cached.load();
        benchmark::DoNotOptimize(version);
    }
}
BENCHMARK(BM_AtomicLoad);

}  // namespace
