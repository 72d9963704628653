// An unchanged layout's SendLayout (serialise, compare with the cache, one
// Resume) of 100, 1000 and 8192 packets, beside the packetizer alone and the
// packetizer plus a memcmp of the same bytes; and Build of faces of 50, 500
// and 5000 resources, which should grow linearly.

#include <benchmark/benchmark.h>
#include <pictra/VxLayoutPacketizer.h>

#include <cstring>
#include <memory>

#include "layout/LayoutBuilder.h"
#include "layout/LayoutTransmission.h"
#include "tests/LayoutFixtures.h"
#include "tests/SimChannels.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {
namespace {

using namespace testing;

// A built layout of about `packets` packets: one annotation of that size.
struct Sized {
    pictra::VxLayout layout;
    BitmapStorage storage;
    explicit Sized(int64_t packets) {
        pictra::VxLayoutBuilder b(&layout, &storage);
        b.writeKeyValuePair("k",
                            std::string(size_t(packets) * pictra::kVxPacketCapacity - 16, 'x'));
        b.build();
    }
};

void BM_SendLayoutUnchanged(benchmark::State& state) {
    SimChannels sim;
    Sized l(state.range(0));
    RenderServiceRPC render(&sim.render);
    auto transmission = std::make_unique<LayoutTransmission>(ServiceClock::System());
    if (transmission->SendLayout(l.layout, l.storage, render) != ServiceStatus::SUCCESS) {
        state.SkipWithError("first send failed");
        return;
    }
    for (auto _ : state) {
        if (transmission->SendLayout(l.layout, l.storage, render) != ServiceStatus::SUCCESS) {
            state.SkipWithError("send failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 253);
}
BENCHMARK(BM_SendLayoutUnchanged)->Arg(100)->Arg(1000)->Arg(8192);

// The packetizer alone, packets into one buffer.
void BM_PacketizerAlone(benchmark::State& state) {
    Sized l(state.range(0));
    uint8_t buffer[253];
    for (auto _ : state) {
        pictra::VxLayoutPacketizer packetizer(l.layout, l.storage);
        while (!packetizer.finished()) {
            pictra::Packet p{buffer, sizeof(buffer), 0};
            packetizer.nextPacket(p);
            benchmark::DoNotOptimize(buffer);
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 253);
}
BENCHMARK(BM_PacketizerAlone)->Arg(100)->Arg(1000)->Arg(8192);

// The packetizer plus a memcmp of each packet against a copy of the same bytes.
void BM_PacketizerPlusMemcmp(benchmark::State& state) {
    Sized l(state.range(0));
    const std::vector<uint8_t> copy = pictra::VxLayoutPacketizer(l.layout, l.storage).stream();
    uint8_t buffer[253];
    for (auto _ : state) {
        pictra::VxLayoutPacketizer packetizer(l.layout, l.storage);
        size_t offset = 0;
        int differ = 0;
        while (!packetizer.finished()) {
            pictra::Packet p{buffer, sizeof(buffer), 0};
            packetizer.nextPacket(p);
            differ |= memcmp(buffer, copy.data() + offset, p.length);
            offset += p.length;
        }
        benchmark::DoNotOptimize(differ);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 253);
}
BENCHMARK(BM_PacketizerPlusMemcmp)->Arg(100)->Arg(1000)->Arg(8192);

// A face of `count` resources: rectangles with bound widths in groups of ten.
void BM_Build(benchmark::State& state) {
    LayoutBuilder builder;
    builder.AddResource(Resources::BindingResource(Bool(kVisible, true)));
    builder.AddResource(Resources::BindingResource(Uint(kRed, 0xffff0000)));
    builder.AddResource(Resources::BindingResource(Float(1100, 10)));
    builder.AddResource(Resources::BindingResource(Metric(1101, "vhm.day.steps")));
    const uint32_t count = static_cast<uint32_t>(state.range(0));
    std::vector<uint32_t> groups;
    for (uint32_t g = 0; g * 10 < count; ++g) {
        std::vector<uint32_t> children;
        for (uint32_t i = g * 10; i < std::min(count, g * 10 + 10); ++i) {
            builder.AddResource(
                Resources::LayoutResource(Rect(10000 + i, i % 3 ? 1100 : 1101, 1100)));
            children.push_back(10000 + i);
        }
        builder.AddResource(Resources::LayoutResource(Group(100 + g, children, 1100, 1100)));
        groups.push_back(100 + g);
    }
    builder.AddResource(Resources::LayoutResource(Group(1, groups, 1100, 1100)));
    for (auto _ : state) {
        if (builder.Build(1) != 0) {
            state.SkipWithError("build failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Build)->Arg(50)->Arg(500)->Arg(5000);

}  // namespace
}  // namespace vendor::vantor_quorvel::displayoffload::implementation
