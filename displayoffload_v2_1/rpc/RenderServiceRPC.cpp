#include "rpc/RenderServiceRPC.h"

#include <log/log.h>

#include <cstring>

namespace vendor::vantor_quorvel::displayoffload::implementation {
namespace {

int32_t Int32At(const uint8_t* p) {
    int32_t v;
    memcpy(&v, p, sizeof(v));
    return v;
}

}  // namespace

bool RenderServiceRPC::Send(uint8_t command) {
    if (channel_ == nullptr) return false;
    const CommandHeader header{mcu::kVersion, command};
    return channel_->Write(&header, sizeof(header));
}

bool RenderServiceRPC::Reset() { return Send(mcu::render::kReset); }
bool RenderServiceRPC::Pause() { return Send(mcu::render::kPause); }
bool RenderServiceRPC::Resume() { return Send(mcu::render::kResume); }

bool RenderServiceRPC::SyncTime(uint32_t msSinceMidnight, int64_t unixTimeAtBootMs,
                                int64_t gmtOffsetSeconds) {
    if (channel_ == nullptr) {
        ALOGE("failed to sync time: no solvane channel");
        return false;
    }
    uint8_t time[14] = {mcu::kVersion, mcu::render::kSyncTime};
    memcpy(time + 2, &unixTimeAtBootMs, 8);
    memcpy(time + 10, &msSinceMidnight, 4);
    if (!channel_->Write(time, sizeof(time))) {
        ALOGE("failed to send time sync command");
        return false;
    }
    uint8_t offset[6] = {mcu::kVersion, mcu::render::kGmtOffset};
    const uint32_t low = static_cast<uint32_t>(gmtOffsetSeconds);
    memcpy(offset + 2, &low, 4);
    if (!channel_->Write(offset, sizeof(offset))) {
        ALOGE("failed to send gmt offset command");
        return false;
    }
    return true;
}

bool RenderServiceRPC::SendRenderPacket(const uint8_t* data, size_t length) {
    if (channel_ == nullptr) {
        ALOGE("Failed to send render packet: no channel");
        return false;
    }
    if (length > mcu::kRenderPacketMax) return false;
    uint8_t message[kSolvaneMessageMax] = {mcu::kVersion, mcu::render::kRenderPacket};
    memcpy(message + 2, data, length);
    if (!channel_->Write(message, length + 2)) {
        ALOGE("Failed to send render packet: write failed");
        return false;
    }
    return true;
}

ssize_t RenderServiceRPC::ReadSnapshotPacket(uint8_t* buffer, size_t expectedLength,
                                             uint8_t index) {
    if (channel_ == nullptr) return -1;
    for (int attempt = 0; attempt < 2; ++attempt) {
        memset(buffer, 0, kSolvaneMessageMax);
        const ssize_t count = channel_->Read(buffer, 0, -1, kSolvaneWaitMs, true);
        if (count == static_cast<ssize_t>(expectedLength) &&
            buffer[0] == mcu::render::kReadSnapshotPacket && buffer[1] == index &&
            buffer[2] == mcu::kSnapshotVersion) {
            return count;
        }
        ALOGW(
            "Discarding incorrect snapshot packet: read=%d (expect %d), cmd=%d (expect %d), "
            "packet_no=%d (expect %d), version=%d (expect %d).",
            static_cast<int>(count), static_cast<int>(expectedLength), buffer[0],
            mcu::render::kReadSnapshotPacket, buffer[1], index, buffer[2], mcu::kSnapshotVersion);
    }
    return -1;
}

bool RenderServiceRPC::ReadSnapshot(PackedDataBindingSnapshot* destination) {
    if (channel_ == nullptr) {
        ALOGE("failed to read snapshot: no solvane channel");
        return false;
    }
    if (destination == nullptr) {
        ALOGE("failed to read snapshot: null destination");
        return false;
    }
    size_t remaining = PackedDataBindingSnapshot::kSize;
    size_t filled = 0;
    uint8_t index = 0;
    uint8_t buffer[kSolvaneMessageMax];
    while (remaining != 0) {
        const uint8_t request[3] = {mcu::kVersion, mcu::render::kReadSnapshotPacket, index};
        if (!channel_->Write(request, sizeof(request))) {
            ALOGE("failed to send snapshot read command (packet index %d)", index);
            return false;
        }
        size_t expected = remaining + mcu::kSnapshotPacketHeader;
        if (expected > kSolvaneMessageMax) expected = kSolvaneMessageMax;
        const ssize_t count = ReadSnapshotPacket(buffer, expected, index);
        if (count < 0) {
            ALOGE("failed to read snapshot: read packet failed");
            return false;
        }
        const size_t bytes = static_cast<size_t>(count) - mcu::kSnapshotPacketHeader;
        memcpy(destination->bytes + filled, buffer + mcu::kSnapshotPacketHeader, bytes);
        filled += bytes;
        remaining -= bytes;
        ++index;
    }
    return true;
}

bool RenderServiceRPC::ReadRenderStats(RenderStats* destination) {
    if (channel_ == nullptr) {
        ALOGE("Failed to read render stats: no solvane channel");
        return false;
    }
    if (destination == nullptr) {
        ALOGE("Failed to read render stats: null destination");
        return false;
    }
    if (!Send(mcu::render::kReadRenderStats)) {
        ALOGE("Failed to read render stats: command write failed");
        return false;
    }
    uint8_t buffer[kSolvaneMessageMax] = {};
    const ssize_t count = channel_->Read(buffer, 0, -1, kSolvaneWaitMs, true);
    if (count != static_cast<ssize_t>(sizeof(RenderStats))) {
        ALOGE("Failed to read render stats: read=%zd (expected %zu)", count, sizeof(RenderStats));
        return false;
    }
    if (buffer[0] != 0) {
        ALOGE("Failed to read render stats: version=%u (expected %u)", buffer[0], 0u);
        return false;
    }
    memcpy(destination, buffer, sizeof(RenderStats));
    return true;
}

bool RenderServiceRPC::RenderSync() {
    if (channel_ == nullptr) {
        ALOGE("Failed to send render sync: no channel");
        return false;
    }
    if (!Send(mcu::render::kRenderSync)) {
        ALOGE("Failed to send render sync: write failed");
        return false;
    }
    uint8_t buffer[kSolvaneMessageMax];
    for (int attempt = 0; attempt < 2; ++attempt) {
        memset(buffer, 0, sizeof(buffer));
        const ssize_t count = channel_->Read(buffer, 0, -1, kSolvaneWaitMs, true);
        if (count != 5) {
            ALOGW("Discarding incorrect render sync ack: expected %d, got %d bytes", 5,
                  static_cast<int>(count));
            continue;
        }
        const int32_t status = Int32At(buffer + 1);
        if (buffer[0] != mcu::render::kRenderSync || status != 0) {
            ALOGW("Discarding incorrect render sync ack: cmd %d, MCU status %d ", buffer[0],
                  status);
            continue;
        }
        return true;
    }
    ALOGE("Failed to send render packet: bad MCU ack");
    return false;
}

bool RenderServiceRPC::WaitEndRenderingAck() {
    if (channel_ == nullptr) return false;
    uint8_t buffer[kSolvaneMessageMax] = {};
    const ssize_t count = channel_->Read(buffer, 0, -1, kSolvaneWaitMs, true);
    if (count != 4) {
        ALOGE("WaitEndRenderingAck: failed to read MCUPacketStatus");
        return false;
    }
    const int32_t status = Int32At(buffer);
    if (status != 0) {
        ALOGE("WaitEndRenderingAck: received error status %d\n", status);
        return false;
    }
    return true;
}

bool RenderServiceRPC::GetHwCapabilities(HardwareCapabilites* message) {
    if (channel_ != nullptr) {
        const ssize_t stale = channel_->EmptyReadBuffer();
        if (stale > 0) {
            ALOGW("GetHwCapabilities: EmptyReadBuffer: %zd bytes read and discarded", stale);
        }
    }
    if (channel_ == nullptr || !Send(mcu::render::kGetHwCapabilities)) {
        ALOGE("GetHwCapabilities: failed to write cmd");
        return false;
    }
    uint8_t buffer[kSolvaneMessageMax] = {};
    const ssize_t count = channel_->Read(buffer, 0, -1, kSolvaneWaitMs, true);
    if (count <= 0 || buffer[0] != mcu::render::kGetHwCapabilities) {
        ALOGE("GetHwCapabilities: invalid data received from MCU, length=%zd, buf[0]=%d", count,
              buffer[0]);
        return false;
    }
    const ssize_t payload = count - 1;
    if (message == nullptr || !message->ParseFromArray(buffer + 1, static_cast<int>(payload))) {
        ALOGE("GetHwCapabilities: failed to ParseFromArray %zd bytes", payload);
        return false;
    }
    ALOGI("GetHwCapabilities: successfully parsed %zd bytes from MCU to hw capabilities", payload);
    return true;
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
