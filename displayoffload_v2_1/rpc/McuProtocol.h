#pragma once

// Wire records and command bytes of the display MCU firmware. Every request
// starts with a protocol version and a command byte; multi-byte fields are
// little-endian and packed; a message is at most 255 bytes.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vendor::vantor_quorvel::displayoffload::implementation {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "records are sent as laid out in memory");

namespace mcu {

constexpr uint8_t kVersion = 1;            // display, render and side-channel devices
constexpr uint8_t kBrightnessVersion = 2;  // brightness device

namespace display {
constexpr uint8_t kGiveControl = 0;
constexpr uint8_t kTakeControl = 1;
constexpr uint8_t kReset = 2;
constexpr uint8_t kGetFramebufferInfo = 3;
constexpr uint8_t kRequestFrameRender = 4;
constexpr uint8_t kReadFramebufferPacket = 5;
}  // namespace display

namespace render {
constexpr uint8_t kSyncTime = 1;
constexpr uint8_t kRenderPacket = 2;
constexpr uint8_t kReset = 3;
constexpr uint8_t kReadSnapshotPacket = 4;
constexpr uint8_t kReadRenderStats = 6;
constexpr uint8_t kRenderSync = 7;
constexpr uint8_t kGmtOffset = 8;
constexpr uint8_t kGetHwCapabilities = 9;
constexpr uint8_t kPause = 10;
constexpr uint8_t kResume = 11;
}  // namespace render

namespace brightness {
constexpr uint8_t kSetBrightnessConfiguration = 1;
constexpr uint8_t kFetchDisplayBrightness = 2;
constexpr uint8_t kDisplayBrightnessReply = 3;
constexpr uint8_t kSetHBMConfiguration = 4;
}  // namespace brightness

namespace dorvo {
constexpr uint8_t kForward = 108;
constexpr uint8_t kGetVersion = 110;
}  // namespace dorvo

// Bytes of picture data per framebuffer reply (255 less the header 1, 5, index).
constexpr size_t kFramebufferPacketHeader = 4;
// Bytes of snapshot per snapshot reply (255 less 4, index, version).
constexpr size_t kSnapshotPacketHeader = 3;
constexpr uint8_t kSnapshotVersion = 14;
// Largest render packet payload (255 less the header).
constexpr size_t kRenderPacketMax = 253;

}  // namespace mcu

#pragma pack(push, 1)

struct CommandHeader {
    uint8_t version;
    uint8_t command;
};

enum class DisplayMode : uint8_t { On = 0, Idle = 1, Hbm = 2, Off = 3, Unknown = 4 };
const char* DisplayModeName(DisplayMode mode);

struct DisplaySyncData {
    DisplayMode mode;
    uint8_t refreshRate;
    uint8_t brightness;
};
static_assert(sizeof(DisplaySyncData) == 3);

struct FramebufferInfo {
    uint8_t colorType;
    uint32_t width;
    uint32_t height;
};
static_assert(sizeof(FramebufferInfo) == 9);

struct RenderStats {
    uint8_t version;
    uint32_t framesRendered;
    uint32_t minFrameTimeMs;
    uint32_t maxFrameTimeMs;
    float meanFrameTimeMs;
};
static_assert(sizeof(RenderStats) == 17);

constexpr size_t kCurvePointsMax = 20;

struct BrightnessConfiguration {
    float lux[kCurvePointsMax];
    float dozeBrightness[kCurvePointsMax];
    float normalBrightness[kCurvePointsMax];
    uint32_t ttbValue;
    uint8_t curveLength;
    uint8_t auxFlag;
    uint8_t ttbEnable;
    uint8_t reserved;
};
static_assert(sizeof(BrightnessConfiguration) == 248);

struct HBMConfiguration {
    uint32_t entryLux;
    uint32_t exitLux;
    uint32_t timeout;
    float dutyCycle;
    uint8_t enable;
    uint8_t reserved[3];
};
static_assert(sizeof(HBMConfiguration) == 20);

#pragma pack(pop)

// The MCU's metric record, kept as its 624 wire bytes; the decoder's table
// names every field's offset. A new record is zero with the version 14 first.
struct PackedDataBindingSnapshot {
    static constexpr size_t kSize = 624;
    uint8_t bytes[kSize];
    PackedDataBindingSnapshot() {
        memset(bytes, 0, sizeof(bytes));
        bytes[0] = mcu::kSnapshotVersion;
    }
};

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
