#pragma once

// The transport between a client and a service: every SOCK_SEQPACKET packet
// is one message, an 8-byte header then the encoded body:
//   byte 0     kind (JXM_IDL_REQUEST, _RESPONSE, _INDICATION)
//   byte 1     zero
//   bytes 2-3  transaction id (a response repeats its request's; 0 for an
//              indication)
//   bytes 4-5  message id
//   bytes 6-7  body length, which must be the rest of the packet
// All little-endian.

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace jxm {

constexpr size_t kFrameHeaderSize = 8;
constexpr size_t kMaxFrameSize = kFrameHeaderSize + 0xFFFF;

struct FrameHeader {
    uint8_t kind = 0;
    uint16_t txn = 0;
    uint16_t msg_id = 0;
    uint16_t body_len = 0;
};

inline std::vector<uint8_t> BuildFrame(uint8_t kind, uint16_t txn, uint16_t msg_id,
                                       const uint8_t* body, size_t body_len) {
    std::vector<uint8_t> frame(kFrameHeaderSize + body_len);
    frame[0] = kind;
    frame[2] = txn & 0xFF;
    frame[3] = txn >> 8;
    frame[4] = msg_id & 0xFF;
    frame[5] = msg_id >> 8;
    frame[6] = body_len & 0xFF;
    frame[7] = (body_len >> 8) & 0xFF;
    for (size_t i = 0; i < body_len; ++i) frame[kFrameHeaderSize + i] = body[i];
    return frame;
}

// False when the packet is shorter than its header says or longer.
inline bool ParseFrame(const uint8_t* packet, size_t size, FrameHeader* header) {
    if (size < kFrameHeaderSize) return false;
    header->kind = packet[0];
    header->txn = static_cast<uint16_t>(packet[2] | packet[3] << 8);
    header->msg_id = static_cast<uint16_t>(packet[4] | packet[5] << 8);
    header->body_len = static_cast<uint16_t>(packet[6] | packet[7] << 8);
    return size == kFrameHeaderSize + header->body_len;
}

// Directory of the service sockets: WV_JXM_SOCKET_DIR, default "/run/jxm".
inline std::string SocketDir() {
    const char* dir = getenv("WV_JXM_SOCKET_DIR");
    return dir != nullptr && dir[0] != '\0' ? dir : "/run/jxm";
}

inline std::string SocketPath(uint32_t service_id) {
    char name[16];
    snprintf(name, sizeof name, "/svc_%04x", service_id & 0xFFFF);
    return SocketDir() + name;
}

}  // namespace jxm
