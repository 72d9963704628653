// Arbitrary MCU replies against every operation that reads one. The first
// byte picks the operation; the rest is cut into messages (a length byte, then
// that many bytes) that wait in the device before the operation runs.

#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "capability/DeviceBinding.h"
#include "rpc/BrightnessServiceRPC.h"
#include "rpc/DisplayServiceRPC.h"
#include "rpc/DorvoPipeRPC.h"
#include "rpc/RenderServiceRPC.h"
#include "snapshot/SnapshotDecoder.h"

using namespace vendor::vantor_quorvel::displayoffload::implementation;

namespace {

// Plain heap bytes in place of shared memory. The vector is never resized, so Map returns the same
// pointer each time and the other hooks have nothing to do.
class HeapMemory : public FramebufferMemory {
  public:
    explicit HeapMemory(size_t size) : bytes_(size) {}
    size_t Size() const override { return bytes_.size(); }
    uint8_t* Map() override { return bytes_.data(); }
    void Update() override {}
    void Commit() override {}
    void Unmap() override {}

  private:
    std::vector<uint8_t> bytes_;
};

class SmallHeap : public FramebufferAllocator, public FramebufferAllocatorSource {
  public:
    std::unique_ptr<FramebufferMemory> Allocate(size_t size) override {
        // Requests above 1 MiB (1048576 bytes) get null, which bounds the memory one input can use
        // and also exercises the caller's allocation failure path.
        if (size > (1u << 20)) return nullptr;
        return std::make_unique<HeapMemory>(size);
    }
    std::shared_ptr<FramebufferAllocator> GetAllocator() override {
        // The deleter does nothing because the object lives on the caller's stack; a default
        // deleter would call delete on it.
        return std::shared_ptr<FramebufferAllocator>(this, [](FramebufferAllocator*) {});
    }
};

// Waits end at once: the replies are already queued, and nothing more comes.
ChannelEnvironment Instant() {
    ChannelEnvironment env = ChannelEnvironment::System();
    int64_t now = 0;
    // Each reading is one second later than the last (1000000000, 2000000000, ...), so a deadline
    // measured with this clock passes after a few readings without real sleeping.
    env.monotonicNowNs = [now]() mutable { return now += 1000000000; };
    return env;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK, 0, fds) != 0) return 0;
    for (size_t i = 1; i < size;) {
        const size_t n = data[i++];
        // The length is clamped to what is left: with a length byte of 200 and 5 bytes remaining,
        // the message is those 5 bytes.
        const size_t len = n < size - i ? n : size - i;
        // SOCK_SEQPACKET keeps each send as its own message. When the socket buffer is full the
        // send fails instead of blocking, and the run goes on with what is already queued.
        if (send(fds[1], data + i, len, MSG_DONTWAIT) < 0) break;
        i += len;
    }
    // Once the queued messages are read, the reader sees end of file rather than an open but
    // silent peer.
    shutdown(fds[1], SHUT_WR);
    SolvaneChannel channel(fds[0], Instant());
    // The remainder covers cases 0 to 7, so any first byte selects an operation; 10 selects case
    // 2, for example.
    switch (data[0] % 8) {
        case 0: {
            PackedDataBindingSnapshot snapshot;
            if (RenderServiceRPC(&channel).ReadSnapshot(&snapshot)) {
                std::vector<KeyValue> pairs;
                buildKeyValuePairs(snapshot, pairs);
            }
            break;
        }
        case 1: {
            HardwareCapabilites report;
            if (RenderServiceRPC(&channel).GetHwCapabilities(&report)) {
                std::vector<Capability> list;
                DeviceBinding::BuildOffloadCapabilityList(report, list);
            }
            break;
        }
        case 2: {
            SmallHeap heap;
            DisplayServiceRPC(&channel).ReadFramebuffer(heap);
            break;
        }
        case 3: {
            RenderStats stats;
            RenderServiceRPC(&channel).ReadRenderStats(&stats);
            break;
        }
        case 4:
            RenderServiceRPC(&channel).RenderSync();
            break;
        case 5:
            BrightnessServiceRPC(&channel).FetchDisplayBrightness();
            break;
        case 6:
            DorvoPipeRPC(&channel).GetDorvoPipeVersion();
            break;
        case 7: {
            int client[2];
            if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, client) == 0) {
                // Nothing reads client[1], so the pair is non-blocking: a write to a full client
                // socket returns an error instead of hanging the run.
                DorvoPipeRPC(&channel).ReadMcuMsgForwardToAp(client[0]);
                close(client[0]);
                close(client[1]);
            }
            break;
        }
    }
    close(fds[1]);
    return 0;
}
