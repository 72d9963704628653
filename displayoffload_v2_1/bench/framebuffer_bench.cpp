// Framebuffer read-back of a 450x450 frame (3228 packets) against the
// simulated MCU, beside a raw socketpair loop of the same request and reply
// sizes; and the colour swap (and its plain loop) beside a memcpy of the same
// bytes.

#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <thread>
#include <vector>

#include "framebuffer/FramebufferReadback.h"
#include "tests/SimChannels.h"
#include "tests/VectorFramebuffer.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {
namespace {

// The products are done in size_t, giving 810000 bytes per frame. Each packet carries at most 251
// of them, so the division rounds up: 3227 full packets cover 809977 bytes and the last carries
// the remaining 23.
constexpr uint32_t kSide = 450;
constexpr size_t kFrameBytes = size_t{kSide} * kSide * 4;
constexpr size_t kPackets = (kFrameBytes + 250) / 251;  // 3228

void BM_ReadFramebuffer450(benchmark::State& state) {
    testing::SimChannels sim;
    sim.Core([](testing::McuCore& c) {
        c.SetFramebuffer(1, kSide, kSide, std::vector<uint8_t>(kFrameBytes, 0x5A));
    });
    testing::VectorAllocator allocator;
    // The bitmap starts empty on each pass and is destroyed inside the loop, so its construction
    // and release are timed along with the read-back. The simulator and the allocator are set up
    // once, outside the timing.
    for (auto _ : state) {
        std::optional<FramebufferBitmap> bitmap;
        if (ReadFramebufferFromMcu(sim.display, allocator, ServiceClock::System(), bitmap) !=
            ServiceStatus::SUCCESS) {
            // A range-based benchmark loop does not stop by itself after SkipWithError, so the
            // break is required.
            state.SkipWithError("read-back failed");
            break;
        }
        sim.Core([](testing::McuCore& c) { c.ClearRequests(); });
    }
    // This is the constant computed above, not a count of the packets exchanged.
    state.counters["packets"] = static_cast<double>(kPackets);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFrameBytes));
}
BENCHMARK(BM_ReadFramebuffer450)->Unit(benchmark::kMillisecond);

// The same 3228 exchanges of a 4-byte request and a 255-byte reply over a bare
// SOCK_SEQPACKET socketpair, with a peer thread that only answers.
void BM_RawSocketpairLoop(benchmark::State& state) {
    int fds[2];
    socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds);
    // The peer answers until a read yields something other than 4 bytes, which includes the 0 that
    // comes once the other end is closed. SOCK_SEQPACKET keeps message boundaries, so one read
    // takes one whole request.
    std::thread peer([fd = fds[1]] {
        uint8_t request[8];
        uint8_t reply[255] = {};
        while (read(fd, request, sizeof(request)) == 4) {
            if (write(fd, reply, sizeof(reply)) != sizeof(reply)) break;
        }
    });
    std::vector<uint8_t> frame(kFrameBytes);
    for (auto _ : state) {
        size_t filled = 0;
        for (size_t i = 0; i < kPackets; ++i) {
            // The packet index goes low byte first: the last index, 3227 (0x0C9B), is sent as
            // 0x9B, 0x0C.
            const uint8_t request[4] = {1, 5, static_cast<uint8_t>(i),
                                        static_cast<uint8_t>(i >> 8)};
            uint8_t reply[255];
            if (write(fds[0], request, 4) != 4 || read(fds[0], reply, sizeof(reply)) <= 4) break;
            // Payload starts after 4 leading bytes. The min keeps the last copy inside the frame:
            // with 809977 bytes filled, n is 23 and not 251.
            const size_t n = std::min<size_t>(251, kFrameBytes - filled);
            memcpy(frame.data() + filled, reply + 4, n);
            filled += n;
        }
        benchmark::DoNotOptimize(frame.data());
    }
    // Closing this end first is what ends the peer's blocking read; joining before that would
    // hang. The peer's own descriptor stays open until its thread has finished with it.
    close(fds[0]);
    peer.join();
    close(fds[1]);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFrameBytes));
}
BENCHMARK(BM_RawSocketpairLoop)->Unit(benchmark::kMillisecond);

void BM_SwapRedBlue(benchmark::State& state) {
    std::vector<uint8_t> frame(kFrameBytes, 0x33);
    for (auto _ : state) {
        // The swap works in place, so each pass takes the previous pass's output as its input.
        SwapRedBlueOpaque(frame.data(), frame.size());
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFrameBytes));
}
BENCHMARK(BM_SwapRedBlue);

void BM_SwapRedBluePlainLoop(benchmark::State& state) {
    std::vector<uint8_t> frame(kFrameBytes, 0x33);
    for (auto _ : state) {
        SwapRedBlueOpaqueWith(SwapPath::kPlain, frame.data(), frame.size());
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFrameBytes));
}
BENCHMARK(BM_SwapRedBluePlainLoop);

void BM_MemcpySameBytes(benchmark::State& state) {
    // Two buffers are touched here, 1620000 bytes in all, while the swaps read and write a single
    // one.
    std::vector<uint8_t> from(kFrameBytes, 0x33), to(kFrameBytes);
    for (auto _ : state) {
        memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFrameBytes));
}
BENCHMARK(BM_MemcpySameBytes);

}  // namespace
}  // namespace vendor::vantor_quorvel::displayoffload::implementation
