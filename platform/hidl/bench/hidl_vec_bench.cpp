// A 1 MiB hidl_vec (inside a record) on a round trip to a server process,
// beside its limits in the same run: memcpy of the same bytes, a round trip
// of the same bytes over a raw socket pair, and the parcel's own encoding and
// decoding without a transport.

#include <benchmark/benchmark.h>
#include <hidl/HidlBinderSupport.h>
#include <hidl/testing/process_helpers.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <thread>
#include <vector>

#include "testiface/ITestService.h"

namespace {

using namespace vendor::wv::test::V1_0;
using ::android::sp;
using ::android::hardware::hidl_vec;
using ::android::hardware::Parcel;

constexpr size_t kBytes = 1 << 20;

// The private service manager and the server, stopped at exit.
struct Peers {
    Peers() : instance(hidl_test::uniqueInstance("bench")), server(TEST_SERVER_PATH, {instance}) {
        service = ITestService::getService(instance);
    }
    transport::testing::ServiceManagerFixture manager;
    std::string instance;
    hidl_test::ChildProcess server;
    sp<ITestService> service;
};

Peers& peers() {
    static Peers p;
    return p;
}

Record bigRecord() {
    Record record{};
    record.id = 1;
    record.name = "bench";
    record.entries = hidl_vec<Entry>{Entry{"payload", hidl_vec<uint8_t>(kBytes)}};
    memset(record.entries[0].value.data(), 0xab, kBytes);
    return record;
}

void BM_Memcpy1MiB(benchmark::State& state) {
    std::vector<uint8_t> from(kBytes, 0xab), to(kBytes);
    for (auto _ : state) {
        memcpy(to.data(), from.data(), kBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_Memcpy1MiB);

// The same bytes there and back over a stream socket pair, echoed by a thread.
void BM_RawSocketRoundTrip1MiB(benchmark::State& state) {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) {
        state.SkipWithError("socketpair");
        return;
    }
    auto transfer = [](int fd, uint8_t* data, bool send) {
        size_t done = 0;
        while (done < kBytes) {
            ssize_t n =
                send ? write(fd, data + done, kBytes - done) : read(fd, data + done, kBytes - done);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    };
    std::thread echo([&] {
        std::vector<uint8_t> buffer(kBytes);
        while (transfer(fds[1], buffer.data(), false) && transfer(fds[1], buffer.data(), true)) {
        }
    });
    std::vector<uint8_t> out(kBytes, 0xab), in(kBytes);
    for (auto _ : state) {
        transfer(fds[0], out.data(), true);
        transfer(fds[0], in.data(), false);
        benchmark::DoNotOptimize(in.data());
    }
    shutdown(fds[0], SHUT_RDWR);
    echo.join();
    close(fds[0]);
    close(fds[1]);
    state.SetBytesProcessed(state.iterations() * kBytes * 2);
}
BENCHMARK(BM_RawSocketRoundTrip1MiB);

// Encoding into a parcel and decoding the received view, no transport.
void BM_ParcelEncodeDecode1MiB(benchmark::State& state) {
    Record record = bigRecord();
    for (auto _ : state) {
        Parcel out;
        size_t handle = 0;
        out.writeBuffer(&record, sizeof(record), &handle);
        writeEmbeddedToParcel(record, &out, handle, 0);
        std::vector<uint8_t> data;
        std::vector<sp<::android::hardware::IBinder>> binders;
        std::vector<android::base::unique_fd> fds;
        out.takePayload(&data, &binders, &fds);
        Parcel in;
        in.setPayload(std::move(data), std::move(binders), std::move(fds));
        const Record* got = nullptr;
        in.readBuffer(sizeof(Record), &handle, reinterpret_cast<const void**>(&got));
        if (readEmbeddedFromParcel(*got, in, handle, 0) != android::OK) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(got->entries[0].value.data());
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_ParcelEncodeDecode1MiB);

// The record with its 1 MiB vector to the server process and back.
void BM_HidlVecRoundTrip1MiB(benchmark::State& state) {
    sp<ITestService> service = peers().service;
    if (service == nullptr) {
        state.SkipWithError("no server");
        return;
    }
    Record record = bigRecord();
    for (auto _ : state) {
        size_t size = 0;
        auto ret =
            service->echo(record, [&](const Record& back) { size = back.entries[0].value.size(); });
        if (!ret.isOk() || size != kBytes) {
            state.SkipWithError("call failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kBytes * 2);
}
BENCHMARK(BM_HidlVecRoundTrip1MiB)->UseRealTime();

}  // namespace
