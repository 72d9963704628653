#pragma once

// Protocol core of the simulated display MCU. It answers every request of the
// four channel devices byte for byte as the firmware does and can be told to
// misbehave per (device, command). It knows nothing about descriptors: the
// link (SimMcu) feeds it requests and delivers the replies it returns.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace sim::mcu {

enum class Device : int { kDisplay = 0, kRender = 1, kBrightness = 2, kDorvo = 3 };
constexpr int kDeviceCount = 4;

using Bytes = std::vector<uint8_t>;

enum class FaultKind {
    kNone,
    kSilence,       // no reply at all
    kLate,          // the reply comes after delayMs
    kWrongCommand,  // command byte of the reply altered
    kWrongVersion,  // version byte of the reply altered
    kWrongIndex,    // packet index of the reply altered
    kWrongLength,   // one extra byte at the end of the reply
    kBadStatus,     // MCU status field of the reply set to 1
    kBadThenGood,   // a reply spoiled by `bad`, then the good reply
    kHangUp,        // the MCU closes the device instead of answering
    kReplace,       // `replacement` is sent instead of the reply
};

struct Fault {
    FaultKind kind = FaultKind::kNone;
    FaultKind bad = FaultKind::kWrongVersion;  // spoiling used by kBadThenGood
    int delayMs = 0;                           // for kLate
    int times = -1;                            // how many requests it hits; -1: all
    Bytes replacement = {};                    // for kReplace
};

// A message the MCU sends: to which device, after how long.
struct Outgoing {
    Device device;
    Bytes bytes;
    int delayMs = 0;
    bool hangUp = false;  // close the device instead of sending
};

constexpr size_t kSnapshotSize = 624;
constexpr size_t kRenderStatsSize = 17;

class McuCore {
  public:
    McuCore();

    // One request written by the service on `device`; returns what the MCU sends back.
    std::vector<Outgoing> Handle(Device device, const uint8_t* data, size_t size);

    // Firmware state.
    void SetFramebuffer(uint8_t colorType, uint32_t width, uint32_t height, Bytes pixels);
    void SetSnapshot(const std::array<uint8_t, kSnapshotSize>& snapshot) { snapshot_ = snapshot; }
    // The bytes after the command byte 9; nullopt: the firmware never answers.
    void SetCapabilityReport(std::optional<Bytes> payload) { capabilities_ = std::move(payload); }
    void SetDorvoVersion(uint32_t version) { dorvoVersion_ = version; }
    void SetBrightnessDbv(int32_t dbv) { dbv_ = dbv; }
    void SetRenderStats(const std::array<uint8_t, kRenderStatsSize>& stats) { stats_ = stats; }
    // Echo side-channel messages back to the client (the default).
    void SetDorvoEcho(bool echo) { dorvoEcho_ = echo; }

    // Misbehaviour for the replies to `command` on `device`. The end-of-rendering
    // acknowledgement is keyed by the display command GiveControl (0).
    void SetFault(Device device, uint8_t command, Fault fault);
    void ClearFaults() { faults_.clear(); }

    // Every request received on the device, in order.
    const std::vector<Bytes>& Requests(Device device) const {
        return requests_[static_cast<int>(device)];
    }
    void ClearRequests();
    // The layout stream the MCU holds: the payloads of the render packets
    // received since the last render Reset, in order.
    Bytes ReceivedLayout() const;
    // Command bytes of the render requests, in order.
    Bytes RenderCommands() const;

  private:
    // Where a reply keeps the fields that faults alter (-1: absent).
    struct Shape {
        int version = -1;
        int command = -1;
        int index = -1;
        int indexSize = 1;
        int status = -1;
    };

    void Reply(std::vector<Outgoing>& out, Device to, uint8_t device_command, Device key,
               Bytes bytes, Shape shape);
    void HandleDisplay(std::vector<Outgoing>& out, const uint8_t* d, size_t n);
    void HandleRender(std::vector<Outgoing>& out, const uint8_t* d, size_t n);
    void HandleBrightness(std::vector<Outgoing>& out, const uint8_t* d, size_t n);
    void HandleDorvo(std::vector<Outgoing>& out, const uint8_t* d, size_t n);
    static Bytes Spoil(Bytes bytes, FaultKind kind, const Shape& shape);

    std::array<std::vector<Bytes>, kDeviceCount> requests_;
    std::map<std::pair<int, uint8_t>, Fault> faults_;

    uint8_t colorType_ = 1;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    Bytes pixels_;
    std::array<uint8_t, kSnapshotSize> snapshot_{};
    std::optional<Bytes> capabilities_;
    uint32_t dorvoVersion_ = 1;
    int32_t dbv_ = 0;
    std::array<uint8_t, kRenderStatsSize> stats_{};
    bool dorvoEcho_ = true;
};

}  // namespace sim::mcu
