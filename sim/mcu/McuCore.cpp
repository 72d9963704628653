/*
 * Models the MCU's end of the protocol without doing any I/O: a request arrives as bytes for one
 * device, and the replies come back as a list for the caller to send. Handle records the request
 * and passes it to that device's handler, which checks the header and builds the normal reply.
 * Replies then go through Reply, where a fault set earlier for that device and command can drop,
 * delay, damage or replace them. The recorded requests can be read back as layout bytes or command
 * bytes. Nothing here takes a lock; SimMcu guards its core with a mutex.
 */
#include "sim/mcu/McuCore.h"

#include <algorithm>
#include <cstring>

namespace sim::mcu {
namespace {

constexpr size_t kMaxMessage = 255;
// Each chunk is what the header leaves of a message, 251 bytes here and 252 for the snapshot. The
// side that puts the packets together has to assume the same sizes.
constexpr size_t kFramebufferChunk = kMaxMessage - 4;  // 1, 5, index (uint16)
constexpr size_t kSnapshotChunk = kMaxMessage - 3;     // 4, index, version
constexpr uint8_t kSnapshotVersion = 14;

// Appends the lowest byte first: PutLe(b, 240, 4) adds f0 00 00 00. size may be at most 8, the
// width of v.
void PutLe(Bytes& b, uint64_t v, int size) {
    for (int i = 0; i < size; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Walks down from the highest byte, so 01 02 reads as 0x0201 = 513. The caller must have checked
// that size bytes are there.
uint64_t GetLe(const uint8_t* p, int size) {
    uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

}  // namespace

// The snapshot's own first byte repeats the version that each packet carries in its header.
McuCore::McuCore() { snapshot_[0] = kSnapshotVersion; }

// Width and height are only reported, while packets are cut from pixels alone; a mismatch between
// them goes out as given.
void McuCore::SetFramebuffer(uint8_t colorType, uint32_t width, uint32_t height, Bytes pixels) {
    colorType_ = colorType;
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
}

// One fault per device and command; setting another replaces it.
void McuCore::SetFault(Device device, uint8_t command, Fault fault) {
    faults_[{static_cast<int>(device), command}] = fault;
}

void McuCore::ClearRequests() {
    for (auto& r : requests_) r.clear();
}

// Replays the recorded render requests in order. Packets 1 2 aa, then 1 3, then 1 2 bb leave just
// bb, because the reset discards what came before it.
Bytes McuCore::ReceivedLayout() const {
    Bytes layout;
    for (const Bytes& r : requests_[static_cast<int>(Device::kRender)]) {
        if (r.size() < 2 || r[0] != 1) continue;
        if (r[1] == 3) layout.clear();  // Reset
        if (r[1] == 2) layout.insert(layout.end(), r.begin() + 2, r.end());
    }
    return layout;
}

Bytes McuCore::RenderCommands() const {
    Bytes commands;
    for (const Bytes& r : requests_[static_cast<int>(Device::kRender)]) {
        if (r.size() >= 2) commands.push_back(r[1]);
    }
    return commands;
}

// The Shape holds the offset of each field, with -1 for a field this reply lacks; a fault aimed at
// such a field leaves the bytes as they were.
Bytes McuCore::Spoil(Bytes bytes, FaultKind kind, const Shape& s) {
    switch (kind) {
        case FaultKind::kWrongCommand:
            if (s.command >= 0) bytes[s.command] ^= 0x80;
            break;
        case FaultKind::kWrongVersion:
            if (s.version >= 0) bytes[s.version] ^= 0x01;
            break;
        case FaultKind::kWrongIndex:
            // Changes one byte without a carry: a two-byte index of 255 turns into 0, not 256.
            if (s.index >= 0) bytes[s.index] = static_cast<uint8_t>(bytes[s.index] + 1);
            break;
        case FaultKind::kWrongLength:
            bytes.push_back(0);
            break;
        case FaultKind::kBadStatus:
            if (s.status >= 0) {
                // Makes the four status bytes read as 1 in little-endian order, where a normal
                // reply holds 0.
                bytes[s.status] = 1;
                std::fill(bytes.begin() + s.status + 1, bytes.begin() + s.status + 4, 0);
            }
            break;
        default:
            break;
    }
    return bytes;
}

// key is the device that took the request and to is the one the reply leaves on. They differ for
// GiveControl, so its fault is set under kDisplay although the acknowledgement goes out on
// kRender.
void McuCore::Reply(std::vector<Outgoing>& out, Device to, uint8_t command, Device key, Bytes bytes,
                    Shape shape) {
    auto it = faults_.find({static_cast<int>(key), command});
    Fault fault;
    // A count of 2 affects two replies and then stops, since the entry stays in the map with 0
    // left. A negative count is never lowered, so that fault lasts until it is replaced.
    if (it != faults_.end() && it->second.times != 0) {
        fault = it->second;
        if (it->second.times > 0) --it->second.times;
    }
    switch (fault.kind) {
        case FaultKind::kNone:
            out.push_back({to, std::move(bytes)});
            return;
        case FaultKind::kSilence:
            return;
        case FaultKind::kLate:
            out.push_back({to, std::move(bytes), fault.delayMs});
            return;
        case FaultKind::kHangUp:
            out.push_back({to, {}, 0, true});
            return;
        case FaultKind::kReplace:
            out.push_back({to, fault.replacement});
            return;
        case FaultKind::kBadThenGood:
            // Spoil works on a copy here, which keeps the bytes whole for the good reply that
            // follows.
            out.push_back({to, Spoil(bytes, fault.bad, shape)});
            out.push_back({to, std::move(bytes)});
            return;
        default:
            out.push_back({to, Spoil(std::move(bytes), fault.kind, shape)});
            return;
    }
}

std::vector<Outgoing> McuCore::Handle(Device device, const uint8_t* data, size_t size) {
    // Recorded before the length check, so requests too short to answer still show up in the log.
    requests_[static_cast<int>(device)].emplace_back(data, data + size);
    std::vector<Outgoing> out;
    // The handlers read d[0] and d[1] without checking.
    if (size < 2) return out;
    switch (device) {
        case Device::kDisplay:
            HandleDisplay(out, data, size);
            break;
        case Device::kRender:
            HandleRender(out, data, size);
            break;
        case Device::kBrightness:
            HandleBrightness(out, data, size);
            break;
        case Device::kDorvo:
            HandleDorvo(out, data, size);
            break;
    }
    return out;
}

void McuCore::HandleDisplay(std::vector<Outgoing>& out, const uint8_t* d, size_t n) {
    if (d[0] != 1) return;
    const uint8_t cmd = d[1];
    switch (cmd) {
        case 0: {  // GiveControl: acknowledged on the render device once the panel is back
            Bytes ack;
            PutLe(ack, 0, 4);
            Reply(out, Device::kRender, cmd, Device::kDisplay, std::move(ack),
                  Shape{-1, -1, -1, 1, 0});
            break;
        }
        case 3: {  // GetFramebufferInfo
            Bytes r = {1, 3, colorType_};
            PutLe(r, width_, 4);
            PutLe(r, height_, 4);
            Reply(out, Device::kDisplay, cmd, Device::kDisplay, std::move(r),
                  Shape{0, 1, -1, 1, -1});
            break;
        }
        case 4:  // RequestFrameRender
            Reply(out, Device::kDisplay, cmd, Device::kDisplay, {1, 4}, Shape{0, 1, -1, 1, -1});
            break;
        case 5: {  // ReadFramebufferPacket
            // Exactly the header and a two-byte index, which GetLe reads next.
            if (n != 4) return;
            const uint16_t index = static_cast<uint16_t>(GetLe(d + 2, 2));
            Bytes r = {1, 5, d[2], d[3]};
            // With 600 bytes of pixels, packet 2 starts at 502 and carries the last 98. An index
            // past the end is answered with the header alone.
            const size_t offset = size_t{index} * kFramebufferChunk;
            if (offset < pixels_.size()) {
                const size_t len = std::min(kFramebufferChunk, pixels_.size() - offset);
                r.insert(r.end(), pixels_.begin() + offset, pixels_.begin() + offset + len);
            }
            Reply(out, Device::kDisplay, cmd, Device::kDisplay, std::move(r),
                  Shape{0, 1, 2, 2, -1});
            break;
        }
        default:  // TakeControl, Reset and unknown commands: no reply
            break;
    }
}

void McuCore::HandleRender(std::vector<Outgoing>& out, const uint8_t* d, size_t n) {
    if (d[0] != 1) return;
    const uint8_t cmd = d[1];
    switch (cmd) {
        case 4: {  // snapshot packet
            if (n != 3) return;
            const uint8_t index = d[2];
            // Snapshot packets put command, index and version in that order, unlike the display
            // replies, which start with the version. The Shape below matches this.
            Bytes r = {4, index, kSnapshotVersion};
            const size_t offset = size_t{index} * kSnapshotChunk;
            if (offset < snapshot_.size()) {
                const size_t len = std::min(kSnapshotChunk, snapshot_.size() - offset);
                r.insert(r.end(), snapshot_.begin() + offset, snapshot_.begin() + offset + len);
            }
            Reply(out, Device::kRender, cmd, Device::kRender, std::move(r), Shape{2, 0, 1, 1, -1});
            break;
        }
        case 6:  // render statistics, no header
            Reply(out, Device::kRender, cmd, Device::kRender, Bytes(stats_.begin(), stats_.end()),
                  Shape{0, -1, -1, 1, -1});
            break;
        case 7: {  // RenderSync
            Bytes r = {7};
            PutLe(r, 0, 4);
            Reply(out, Device::kRender, cmd, Device::kRender, std::move(r), Shape{-1, 0, -1, 1, 1});
            break;
        }
        case 9: {  // capability report
            // With no capabilities set the request goes unanswered, which differs from a report
            // with an empty body.
            if (!capabilities_) return;
            Bytes r = {9};
            r.insert(r.end(), capabilities_->begin(), capabilities_->end());
            Reply(out, Device::kRender, cmd, Device::kRender, std::move(r),
                  Shape{-1, 0, -1, 1, -1});
            break;
        }
        default:  // time, packets, reset, pause, resume: no reply
            break;
    }
}

void McuCore::HandleBrightness(std::vector<Outgoing>& out, const uint8_t* d, size_t) {
    if (d[0] != 2) return;
    if (d[1] == 2) {  // FetchDisplayBrightness
        // The reply carries command 3, but its fault is looked up under the request's command, 2.
        Bytes r = {2, 3};
        PutLe(r, static_cast<uint32_t>(dbv_), 4);
        Reply(out, Device::kBrightness, 2, Device::kBrightness, std::move(r),
              Shape{0, 1, -1, 1, -1});
    }
}

void McuCore::HandleDorvo(std::vector<Outgoing>& out, const uint8_t* d, size_t n) {
    if (d[0] != 1) return;
    if (d[1] == 110) {
        Bytes r = {1, 110};
        PutLe(r, dorvoVersion_, 4);
        Reply(out, Device::kDorvo, 110, Device::kDorvo, std::move(r), Shape{0, 1, -1, 1, -1});
    } else if (d[1] == 108 && dorvoEcho_) {
        // Returns the request byte for byte, header included.
        Reply(out, Device::kDorvo, 108, Device::kDorvo, Bytes(d, d + n), {});
    }
}

}  // namespace sim::mcu
