#pragma once

// Wire framing of the transport. One connection is an AF_UNIX SOCK_SEQPACKET
// socket; every record on it is one fragment. All integers little-endian.
//
// A message is a 40-byte header followed by its body:
//
//   off size field
//     0    4 magic            0x50545657 ("WVTP")
//     4    1 version          1
//     5    1 kind             FrameKind
//     6    2 reserved         0
//     8    4 code             TRANSACTION: method code; HELLO: ConnectionRole;
//                             RELEASE: number of references released
//    12    4 flags            TRANSACTION: call flags (kCallFlags); else 0
//    16    4 status           REPLY: status_t of the call; else 0
//    20    4 dataSize         bytes of message data
//    24    4 objectTableSize  bytes of the object table
//    28    2 objectCount      entries of the object table
//    30    2 fdCount          descriptors, carried by SCM_RIGHTS with fragment 0
//    32    8 target           TRANSACTION, RELEASE, TRANSFER: object id at the
//                             receiver; else 0
//
//   body = data[dataSize] ++ objectTable[objectTableSize]
//
// Object table entry: id (u64), keyLength (u8), key[keyLength]. The key names
// the owner process (its socket in the service directory); an entry with
// id 0 and an empty key is a null reference.
//
// Bodies longer than kMaxFragmentBody are split: fragment 0 carries the header
// and the first kMaxFragmentBody body bytes, each continuation fragment an
// 8-byte header (magic, version, kind CONTINUATION, 2 reserved zero bytes)
// and the next min(remaining, kMaxFragmentBody) bytes. Fragments of one
// message are never interleaved with another message on the same socket.
//
// Messages by kind:
//   HELLO        first message on every connection, from the connecting side;
//                data = the sender's process key. The sender's pid (kernel
//                credentials) must match the key.
//   TRANSACTION  a call on object `target`; two-way calls are answered by one
//                REPLY on the same connection. While a two-way call is open,
//                the callee may send nested TRANSACTIONs back on the same
//                connection; the caller serves them on its waiting thread.
//   REPLY        answer of the innermost open two-way call.
//   RELEASE      the sender drops `code` references to object `target`.
//   TRANSFER     the sender passes one reference to object `target` on to the
//                process whose key is the data; sent to the owner before the
//                reference itself leaves, so the owner never frees early.
//
// Whatever a peer sends is validated here before anything is trusted; a
// malformed frame fails with BAD_VALUE and the connection is closed.

#include <stddef.h>
#include <stdint.h>
#include <utils/Errors.h>

#include <string>
#include <string_view>
#include <vector>

namespace transport::detail {

using android::status_t;

inline constexpr uint32_t kFrameMagic = 0x50545657;
inline constexpr uint8_t kFrameVersion = 1;
inline constexpr size_t kFrameHeaderSize = 40;
inline constexpr size_t kContinuationHeaderSize = 8;
inline constexpr size_t kMaxFragmentBody = 64 * 1024;
inline constexpr size_t kMaxKeyLength = 64;
inline constexpr size_t kMaxObjectEntrySize = 8 + 1 + kMaxKeyLength;

enum class FrameKind : uint8_t {
    kHello = 1,
    kTransaction = 2,
    kReply = 3,
    kRelease = 4,
    kTransfer = 5,
    kContinuation = 6,
};

enum class ConnectionRole : uint32_t {
    kControl = 1,  // references and liveness; lives as long as the process
    kLane = 2,     // calls of one thread of the connecting process
};

struct FrameHeader {
    FrameKind kind = FrameKind::kTransaction;
    uint32_t code = 0;
    uint32_t flags = 0;
    int32_t status = 0;
    uint32_t dataSize = 0;
    uint32_t objectTableSize = 0;
    uint16_t objectCount = 0;
    uint16_t fdCount = 0;
    uint64_t target = 0;

    size_t bodySize() const { return size_t{dataSize} + objectTableSize; }
};

struct WireObject {
    uint64_t id = 0;
    std::string key;  // owner process; empty for null
};

// A process key: 1..kMaxKeyLength characters of [A-Za-z0-9_-].
bool isValidKey(std::string_view key);

void encodeHeader(const FrameHeader& header, uint8_t out[kFrameHeaderSize]);
void encodeContinuationHeader(uint8_t out[kContinuationHeaderSize]);

// Validates fragment 0 and fills `header`. `fragment` holds at least the
// header bytes (only those are read); `size` is the length of the whole
// fragment and `fdsReceived` the descriptors that came with it.
status_t decodeFirstFragment(const uint8_t* fragment, size_t size, size_t fdsReceived,
                             FrameHeader* header);
// Validates a continuation fragment of `size` bytes (only its header is read)
// when `remaining` body bytes are still expected.
status_t checkContinuation(const uint8_t* fragment, size_t size, size_t fdsReceived,
                           size_t remaining);

// Body bytes fragment 0 and each continuation must carry.
inline size_t fragmentBody(size_t remaining) {
    return remaining < kMaxFragmentBody ? remaining : kMaxFragmentBody;
}

void appendObjectEntry(const WireObject& object, std::vector<uint8_t>* table);
status_t decodeObjectTable(const uint8_t* table, size_t size, size_t count,
                           std::vector<WireObject>* out);

}  // namespace transport::detail
