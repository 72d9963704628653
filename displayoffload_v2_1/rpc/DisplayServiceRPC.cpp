/*
 * Exchanges commands with the MCU's display side and copies its framebuffer into shared memory.
 * GiveControl, Reset and TakeControl only write; the other commands read a reply to each request
 * and pass it through ValidateResponse. ReadFramebuffer asks for the frame's size, allocates a
 * matching bitmap and then fetches packets in index order until it is full. It does not request a
 * render itself, and a failed packet is not retried.
 */
#include "rpc/DisplayServiceRPC.h"

#include <log/log.h>

#include <cinttypes>
#include <cstring>

namespace vendor::vantor_quorvel::displayoffload::implementation {
namespace {

// The reply must start with the request's header; the count, or -1.
ssize_t ValidateResponse(const uint8_t* buffer, ssize_t count, uint8_t version, uint8_t command) {
    // Covers a negative read error as well as a reply too short for both header bytes. The -1
    // given on failure matches none of the lengths that callers expect, so their own length test
    // catches it.
    if (count <= 1) {
        ALOGE("MCU response failed validation: %zd bytes read", count);
        return -1;
    }
    if (buffer[0] != version || buffer[1] != command) {
        ALOGE(
            "MCU response failed validation: cmd=%u (expect %u), version=%u (expect %u), "
            "bytes read=%zd",
            buffer[1], command, buffer[0], version, count);
        return -1;
    }
    return count;
}

}  // namespace

const char* DisplayModeName(DisplayMode mode) {
    switch (mode) {
        case DisplayMode::On:
            return "On";
        case DisplayMode::Idle:
            return "Idle";
        case DisplayMode::Hbm:
            return "Hbm";
        case DisplayMode::Off:
            return "Off";
        // Also reached by a value that matches no enumerator, so the log line in TakeControl still
        // gets a string.
        default:
            return "Unknown";
    }
}

// Writes a bare header and reads nothing back, so true means sent, not carried out.
bool DisplayServiceRPC::Send(uint8_t command) {
    if (channel_ == nullptr) return false;
    const CommandHeader header{mcu::kVersion, command};
    return channel_->Write(&header, sizeof(header));
}

bool DisplayServiceRPC::GiveControl() { return Send(mcu::display::kGiveControl); }

bool DisplayServiceRPC::Reset() { return Send(mcu::display::kReset); }

bool DisplayServiceRPC::TakeControl(const DisplaySyncData& data) {
    if (channel_ == nullptr) return false;
    ALOGI("MCU TakeControl: mode=%s@%dHz nbm_brightness=%d", DisplayModeName(data.mode),
          data.refreshRate, data.brightness);
    // The data follows the two header bytes directly, in its memory layout.
    uint8_t message[2 + sizeof(DisplaySyncData)] = {mcu::kVersion, mcu::display::kTakeControl};
    memcpy(message + 2, &data, sizeof(data));
    return channel_->Write(message, sizeof(message));
}

std::optional<FramebufferInfo> DisplayServiceRPC::GetFramebufferInfo() {
    if (channel_ == nullptr) return std::nullopt;
    const CommandHeader header{mcu::kVersion, mcu::display::kGetFramebufferInfo};
    if (!channel_->Write(&header, sizeof(header))) {
        ALOGE("Failed to get framebuffer info: write failed");
        return std::nullopt;
    }
    uint8_t buffer[kSolvaneMessageMax] = {};
    ssize_t count = channel_->Read(buffer, 0, -1, kSolvaneWaitMs, true);
    count = ValidateResponse(buffer, count, header.version, header.command);
    constexpr size_t kExpected = 2 + sizeof(FramebufferInfo);
    // A failed validation ends here too, as -1, and so logs a second line.
    if (count != static_cast<ssize_t>(kExpected)) {
        ALOGE("Failed to get framebuffer info: expected %zu bytes, got %zd", kExpected, count);
        return std::nullopt;
    }
    FramebufferInfo info;
    memcpy(&info, buffer + 2, sizeof(info));
    return info;
}

bool DisplayServiceRPC::RequestFrameRender() {
    if (channel_ == nullptr) {
        ALOGE("Failed to request render: no RPC channel");
        return false;
    }
    const CommandHeader header{mcu::kVersion, mcu::display::kRequestFrameRender};
    if (!channel_->Write(&header, sizeof(header))) {
        ALOGE("Failed to request render: command write failed");
        return false;
    }
    uint8_t buffer[kSolvaneMessageMax] = {};
    ssize_t count = channel_->Read(buffer, 0, -1, kSolvaneWaitMs, true);
    count = ValidateResponse(buffer, count, header.version, header.command);
    // The expected answer is a bare header, so a longer reply is refused as well.
    if (count != 2) {
        ALOGE("Failed to request render: invalid MCU response");
        return false;
    }
    return true;
}

// Reads one reply; the caller has to write the request first. buffer comes without a size, so it
// must have room for a full channel message.
ssize_t DisplayServiceRPC::ReadFramebufferPacket(uint8_t* buffer,
                                                 const CommandHeader& expectedHeader,
                                                 size_t expectedLength, uint16_t index) {
    if (channel_ == nullptr) return -1;
    ssize_t count = channel_->Read(buffer, 0, -1, kSolvaneWaitMs, true);
    count = ValidateResponse(buffer, count, expectedHeader.version, expectedHeader.command);
    if (count != static_cast<ssize_t>(expectedLength)) {
        ALOGE("Failed to read framebuffer packet %u: expected %zu bytes, got %zd", index,
              expectedLength, count);
        return -1;
    }
    // Low byte first: 0x34, 0x12 give 0x1234. Pixels of a packet with another index would land at
    // the wrong offset.
    const uint16_t received = static_cast<uint16_t>(buffer[2] | (buffer[3] << 8));
    if (received != index) {
        ALOGE("Failed to read framebuffer packet: response packet_index=%u (expect %u).", received,
              index);
        return -1;
    }
    return count;
}

// Checks format and size before it asks for an allocator, so a refused frame allocates nothing. A
// 454x454 frame gives 1816 row bytes and 824464 bytes in all.
std::optional<FramebufferBitmap> DisplayServiceRPC::InitializeBitmap(
    const FramebufferInfo& info, FramebufferAllocatorSource& source) {
    if (info.colorType != FramebufferBitmap::kFormatRgba8888) {
        ALOGE("Failed to initialize bitmap: invalid color type %d", info.colorType);
        return std::nullopt;
    }
    // Sizes come from the MCU: compute them wide and refuse what the bitmap
    // record (32-bit row bytes) or a 32-bit address space cannot hold.
    const uint64_t rowBytes = uint64_t{info.width} * 4;
    const uint64_t size = rowBytes * info.height;
    // The row test also guards the product: while rowBytes fits in 32 bits, rowBytes * height
    // cannot wrap 64 bits.
    if (rowBytes > UINT32_MAX || size > UINT32_MAX) {
        ALOGE("Failed to initialize bitmap: %ux%u framebuffer too large", info.width, info.height);
        return std::nullopt;
    }
    FramebufferBitmap bitmap;
    bitmap.width = info.width;
    bitmap.height = info.height;
    bitmap.rowBytes = static_cast<uint32_t>(rowBytes);
    bitmap.format = FramebufferBitmap::kFormatRgba8888;
    std::shared_ptr<FramebufferAllocator> allocator = source.GetAllocator();
    if (allocator == nullptr) {
        ALOGE("Failed to initialize bitmap: no allocator");
        return std::nullopt;
    }
    bitmap.memory = allocator->Allocate(static_cast<size_t>(size));
    if (bitmap.memory == nullptr) {
        ALOGE("Failed to initialize bitmap: %zu byte ashmem alloc failed",
              static_cast<size_t>(size));
        return std::nullopt;
    }
    return bitmap;
}

// Once the memory is mapped, every exit runs Commit and then Unmap. A failure midway drops the
// bitmap, so a partly filled frame is not returned. A zero total skips the loop and gives the
// bitmap back with no packet read.
std::optional<FramebufferBitmap> DisplayServiceRPC::ReadFramebuffer(
    FramebufferAllocatorSource& source) {
    if (channel_ == nullptr) {
        ALOGE("Failed to read framebuffer: no RPC channel");
        return std::nullopt;
    }
    std::optional<FramebufferInfo> info = GetFramebufferInfo();
    if (!info) return std::nullopt;
    std::optional<FramebufferBitmap> bitmap = InitializeBitmap(*info, source);
    if (!bitmap) return std::nullopt;
    FramebufferMemory& memory = *bitmap->memory;
    uint8_t* data = memory.Map();
    if (data == nullptr) {
        ALOGE("Failed to read framebuffer: map shmem failed");
        return std::nullopt;
    }
    memory.Update();
    const size_t total = size_t{bitmap->height} * bitmap->rowBytes;
    size_t filled = 0;
    uint16_t index = 0;
    const CommandHeader header{mcu::kVersion, mcu::display::kReadFramebufferPacket};
    uint8_t buffer[kSolvaneMessageMax];
    while (filled < total) {
        const uint8_t request[4] = {header.version, header.command, static_cast<uint8_t>(index),
                                    static_cast<uint8_t>(index >> 8)};
        if (!channel_->Write(request, sizeof(request))) {
            ALOGE("Failed to send framebuffer read command (packet index %u)", index);
            memory.Commit();
            memory.Unmap();
            return std::nullopt;
        }
        const size_t remaining = total - filled;
        // Asks for full messages until the tail: with 10 bytes left, the reply is 10 plus the
        // packet header. As the reply must have exactly this length, the copy below cannot run
        // past total.
        const size_t expected = remaining + mcu::kFramebufferPacketHeader < kSolvaneMessageMax
                                    ? remaining + mcu::kFramebufferPacketHeader
                                    : kSolvaneMessageMax;
        // Cleared so that no bytes of the previous packet remain.
        memset(buffer, 0, sizeof(buffer));
        const ssize_t count = ReadFramebufferPacket(buffer, header, expected, index);
        if (count == -1) {
            ALOGE("Failed to read framebuffer: read packet %u failed", index);
            memory.Commit();
            memory.Unmap();
            return std::nullopt;
        }
        const size_t bytes = static_cast<size_t>(count) - mcu::kFramebufferPacketHeader;
        memcpy(data + filled, buffer + mcu::kFramebufferPacketHeader, bytes);
        filled += bytes;
        ++index;
    }
    // Runs once over the finished image, so it does not depend on where packets split the pixels,
    // and before Commit, while data is still mapped.
    SwapRedBlueOpaque(data, total);
    memory.Commit();
    memory.Unmap();
    return bitmap;
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
