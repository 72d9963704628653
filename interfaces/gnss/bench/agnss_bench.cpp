// Generated assisted-GNSS calls beside what they stand against, in one run:
// dataConnClosedExt through the generated proxy and stub beside the runtime's
// raw transaction of the same request bytes to the same stub; a cached
// getInterfaceVersion beside an atomic load.

#include <aidl/vendor/wlx/gnss/BnWlxAGnss.h>
#include <aidl/vendor/wlx/gnss/BpWlxAGnss.h>
#include <benchmark/benchmark.h>

#include <atomic>

namespace {

using aidl::vendor::wlx::gnss::BnWlxAGnss;
using aidl::vendor::wlx::gnss::BpWlxAGnss;
using aidl::vendor::wlx::gnss::IWlxAGnss;
using aidl::vendor::wlx::gnss::IWlxAGnssCallback;
using aidl::vendor::wlx::gnss::WlxAGnssType;
using aidl::vendor::wlx::gnss::WlxApnType;
using ndk::ScopedAStatus;

class Service : public BnWlxAGnss {
  public:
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

void BM_DataConnClosedExt_Generated(benchmark::State& state) {
    auto service = ndk::SharedRefBase::make<Service>();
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
        int32_t version = cached.load();
        benchmark::DoNotOptimize(version);
    }
}
BENCHMARK(BM_AtomicLoad);

}  // namespace
