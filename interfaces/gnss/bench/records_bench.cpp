// Records written and read through the generated code, beside memcpy of the
// same framed bytes (the limit) and protobuf-lite serialise plus parse of an
// equivalent message (the peer), all in one run.

#include <aidl/vendor/wlx/gnss/WlxApObsData.h>
#include <aidl/vendor/wlx/gnss/WlxLocation.h>
#include <aidl/vendor/wlx/gnss/WlxSystemStatusReports.h>
#include <aidl/vendor/wlx/gnss/WlxTrelmLocation.h>
#include <android/binder_parcel_utils.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "binder_ndk/testing/BinderAccess.h"
#include "gnss_records.pb.h"
#include "record_encoder.h"
#include "to_proto.h"

namespace {

using namespace aidl::vendor::wlx::gnss;
using gnss_records::Bytes;

// A record with a distinct value in every field, from the tests' encoder.
template <typename R>
R Filled(const char* name) {
    // The name selects the encoding and R the decoder. Nothing here checks that they agree, so a
    // caller must pass the name of R itself.
    Bytes bytes = gnss_records::RecordEncoder().encode(name, gnss_records::Fill{true});
    ndk::ScopedAParcel p(AParcel_create());
    AParcel_unmarshal(p.get(), bytes.data(), bytes.size());
    // Reading has to start at the first byte, wherever unmarshalling left the position.
    AParcel_setDataPosition(p.get(), 0);
    R record;
    record.readFromParcel(p.get());
    return record;
}

const WlxLocation& Location() {
    // Built on the first call and kept, so every benchmark of this record works on the same object
    // and later calls cost only the static's check.
    static const WlxLocation r = Filled<WlxLocation>("WlxLocation");
    return r;
}

const WlxTrelmLocation& Trelm() {
    static const WlxTrelmLocation r = Filled<WlxTrelmLocation>("WlxTrelmLocation");
    return r;
}

// 100 entries in each of the 13 lists.
const WlxSystemStatusReports& Reports() {
    // Each list holds 100 copies of one filled entry, 1300 entries in all, so lengths are
    // realistic while the values repeat within a list.
    static const WlxSystemStatusReports r = [] {
        WlxSystemStatusReports report;
        report.boolField1 = true;
        report.locationList.assign(100, Filled<WlxSystemStatusLocation>("WlxSystemStatusLocation"));
        report.timeAndClockList.assign(
            100, Filled<WlxSystemStatusTimeAndClock>("WlxSystemStatusTimeAndClock"));
        report.xoStateList.assign(100, Filled<WlxSystemStatusXoState>("WlxSystemStatusXoState"));
        report.errRecoveryList.assign(
            100, Filled<WlxSystemStatusErrRecovery>("WlxSystemStatusErrRecovery"));
        report.injectedPositionList.assign(
            100, Filled<WlxSystemStatusInjectedPosition>("WlxSystemStatusInjectedPosition"));
        report.bestPositionList.assign(
            100, Filled<WlxSystemStatusBestPosition>("WlxSystemStatusBestPosition"));
        report.dovraList.assign(100, Filled<WlxSystemStatusDovra>("WlxSystemStatusDovra"));
        report.ephemerisList.assign(100,
                                    Filled<WlxSystemStatusEphemeris>("WlxSystemStatusEphemeris"));
        report.svHealthList.assign(100, Filled<WlxSystemStatusSvHealth>("WlxSystemStatusSvHealth"));
        report.pdrList.assign(100, Filled<WlxSystemStatusPdr>("WlxSystemStatusPdr"));
        report.navDataList.assign(100, Filled<WlxSystemStatusNavData>("WlxSystemStatusNavData"));
        report.positionFailureList.assign(
            100, Filled<WlxSystemStatusPositionFailure>("WlxSystemStatusPositionFailure"));
        report.rfAndParamsList.assign(
            100, Filled<WlxSystemStatusRfAndParams>("WlxSystemStatusRfAndParams"));
        return report;
    }();
    return r;
}

// 50 scans and 10 ranging entries.
const WlxApObsData& Observation() {
    static const WlxApObsData r = [] {
        // The scalars and nested records keep their filled values; only the two lists are replaced
        // by ones of fixed length.
        WlxApObsData obs = Filled<WlxApObsData>("WlxApObsData");
        obs.apScanDataList.assign(50, Filled<WlxApScanData>("WlxApScanData"));
        // The list is optional, so emplace builds the vector in place from a count and a value,
        // giving 10 present entries.
        obs.apRangingDataList.emplace(10, Filled<WlxApRangingData>("WlxApRangingData"));
        return obs;
    }();
    return r;
}

template <typename R>
Bytes Framed(const R& record) {
    // A new parcel holds nothing but this record, so the returned bytes are exactly what
    // writeToParcel produces.
    ndk::ScopedAParcel p(AParcel_create());
    record.writeToParcel(p.get());
    return binder_ndk::testing::parcelBytes(p.get());
}

template <typename R>
void Ndk(benchmark::State& state, const R& (*record)()) {
    const R& value = record();
    // One parcel serves all passes. Rewinding before the write overwrites the same bytes, so the
    // buffer need not grow again after the first pass.
    ndk::ScopedAParcel parcel(AParcel_create());
    for (auto _ : state) {
        AParcel_setDataPosition(parcel.get(), 0);
        value.writeToParcel(parcel.get());
        // The write leaves the position at the end of the record; the read needs it back at the
        // start.
        AParcel_setDataPosition(parcel.get(), 0);
        // A new record each pass, so the allocations for its strings and lists are part of the
        // read cost, as they are for the protobuf peer.
        R back;
        back.readFromParcel(parcel.get());
        benchmark::DoNotOptimize(back);
    }
    // The size is taken after the loop and therefore not timed.
    state.SetBytesProcessed(int64_t(state.iterations() * Framed(value).size()));
}

template <typename R>
void Memcpy(benchmark::State& state, const R& (*record)()) {
    const Bytes framed = Framed(record());
    Bytes buffer(framed.size()), back(framed.size());
    for (auto _ : state) {
        // Two copies stand for one write and one read. The bytes are counted once per pass, as in
        // Ndk, so the throughputs compare directly.
        std::memcpy(buffer.data(), framed.data(), framed.size());
        // Makes the compiler treat the buffer as observed, so it cannot merge the two copies or
        // drop the first.
        benchmark::ClobberMemory();
        std::memcpy(back.data(), buffer.data(), buffer.size());
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * framed.size()));
}

template <typename R, typename M>
void Protobuf(benchmark::State& state, const R& (*record)()) {
    M message;
    // The conversion happens once, outside the loop; only serialising and parsing are timed.
    ToProto(record(), &message);
    std::string wire;
    for (auto _ : state) {
        // Clearing a string normally keeps its capacity, so later passes can reuse the storage.
        wire.clear();
        message.SerializeToString(&wire);
        M back;
        back.ParseFromString(wire);
        benchmark::DoNotOptimize(back);
    }
    // Counts the parcel's bytes and not wire.size(), so all three variants report throughput over
    // the same amount of data.
    state.SetBytesProcessed(int64_t(state.iterations() * Framed(record()).size()));
}

// Each record beside its limit and its peer, in that order.
template <typename R, typename M>
int Register(const std::string& name, const R& (*record)()) {
    // The function pointer is captured by value because the lambda runs long after Register has
    // returned. The record itself is not built until the benchmark calls it.
    benchmark::RegisterBenchmark((name + "/Ndk").c_str(),
                                 [record](benchmark::State& s) { Ndk<R>(s, record); });
    benchmark::RegisterBenchmark((name + "/Memcpy").c_str(),
                                 [record](benchmark::State& s) { Memcpy<R>(s, record); });
    benchmark::RegisterBenchmark((name + "/ProtobufLite").c_str(),
                                 [record](benchmark::State& s) { Protobuf<R, M>(s, record); });
    // The value has no meaning; it lets the call serve as an array initialiser.
    return 0;
}

// Initialising this array registers the benchmarks during static initialisation. Braced
// initialisers are evaluated left to right, which fixes the order of the output. The suffixes
// repeat the list lengths set above and must be changed with them.
const int kRegistered[] = {
    Register<WlxLocation, gnss_bench::WlxLocation>("WlxLocation", &Location),
    Register<WlxTrelmLocation, gnss_bench::WlxTrelmLocation>("WlxTrelmLocation", &Trelm),
    Register<WlxSystemStatusReports, gnss_bench::WlxSystemStatusReports>(
        "WlxSystemStatusReports_100", &Reports),
    Register<WlxApObsData, gnss_bench::WlxApObsData>("WlxApObsData_50_10", &Observation),
};

}  // namespace
