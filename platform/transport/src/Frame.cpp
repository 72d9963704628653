/*
 * Translates between frame headers or object tables and their wire bytes, and checks everything
 * read from a peer. A receiver passes the first record to decodeFirstFragment, then each further
 * one to checkContinuation with the body bytes still expected, and finally the table part of the
 * body to decodeObjectTable. The functions keep no state between calls, so tracking the remaining
 * bytes is up to the caller.
 */
#include "Frame.h"

#include <string.h>
#include <transport/Message.h>

namespace transport::detail {

using android::BAD_VALUE;
using android::OK;

namespace {

// Integers are stored byte by byte, lowest first, so neither host byte order nor alignment
// matters: 0x0102 becomes 02 01.
void putU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void putU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void putU64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint16_t getU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t getU32(const uint8_t* p) {
    uint32_t v = 0;
    // Starts at the highest byte and shifts it up: 57 56 54 50 on the wire reads as 0x50545657.
    for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}
uint64_t getU64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// Accepts 1 to 5; kContinuation (6) is left out because it cannot open a message.
bool validKind(uint8_t kind) {
    return kind >= static_cast<uint8_t>(FrameKind::kHello) &&
           kind <= static_cast<uint8_t>(FrameKind::kTransfer);
}

}  // namespace

bool isValidKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyLength) return false;
    for (char c : key) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

void encodeHeader(const FrameHeader& h, uint8_t out[kFrameHeaderSize]) {
    putU32(out + 0, kFrameMagic);
    out[4] = kFrameVersion;
    out[5] = static_cast<uint8_t>(h.kind);
    putU16(out + 6, 0);
    putU32(out + 8, h.code);
    putU32(out + 12, h.flags);
    putU32(out + 16, static_cast<uint32_t>(h.status));
    putU32(out + 20, h.dataSize);
    putU32(out + 24, h.objectTableSize);
    putU16(out + 28, h.objectCount);
    putU16(out + 30, h.fdCount);
    putU64(out + 32, h.target);
}

void encodeContinuationHeader(uint8_t out[kContinuationHeaderSize]) {
    putU32(out + 0, kFrameMagic);
    out[4] = kFrameVersion;
    out[5] = static_cast<uint8_t>(FrameKind::kContinuation);
    putU16(out + 6, 0);
}

status_t decodeFirstFragment(const uint8_t* p, size_t size, size_t fdsReceived, FrameHeader* h) {
    // Must come first: the reads below go up to byte 39, and the later subtraction of the header
    // size would wrap on a shorter record.
    if (size < kFrameHeaderSize) return BAD_VALUE;
    if (getU32(p) != kFrameMagic || p[4] != kFrameVersion || !validKind(p[5]) ||
        getU16(p + 6) != 0) {
        return BAD_VALUE;
    }
    // Filled locally and copied out at the end, so the caller's header stays untouched when a
    // check fails.
    FrameHeader r;
    r.kind = static_cast<FrameKind>(p[5]);
    r.code = getU32(p + 8);
    r.flags = getU32(p + 12);
    r.status = static_cast<int32_t>(getU32(p + 16));
    r.dataSize = getU32(p + 20);
    r.objectTableSize = getU32(p + 24);
    r.objectCount = getU16(p + 28);
    r.fdCount = getU16(p + 30);
    r.target = getU64(p + 32);

    // An entry takes 9 bytes plus a key of at most 64, so two entries need a table of 18 to 146
    // bytes. A count of 0 forces an empty table, which is why the checks by kind below look at
    // objectCount alone.
    if (r.bodySize() > kMaxMessageBytes + kMaxObjectsPerMessage * kMaxObjectEntrySize ||
        r.dataSize > kMaxMessageBytes || r.objectCount > kMaxObjectsPerMessage ||
        r.fdCount > kMaxFdsPerMessage || r.objectTableSize > r.objectCount * kMaxObjectEntrySize ||
        r.objectTableSize < r.objectCount * size_t{9}) {
        return BAD_VALUE;
    }
    if (fdsReceived != r.fdCount) return BAD_VALUE;
    // The record length must match exactly: a body of 100000 bytes needs a first record of 40 +
    // 65536 = 65576 bytes, and an empty body one of 40.
    if (size - kFrameHeaderSize != fragmentBody(r.bodySize())) return BAD_VALUE;

    // Only calls and replies carry a payload; the rest have a fixed shape.
    switch (r.kind) {
        case FrameKind::kTransaction:
            if ((r.flags & ~kCallFlags) != 0 || r.status != 0) return BAD_VALUE;
            break;
        case FrameKind::kReply:
            if (r.flags != 0 || r.target != 0 || r.code != 0) return BAD_VALUE;
            break;
        case FrameKind::kHello:
        case FrameKind::kTransfer:
            // The data is a process key, so only its length is checked here; its characters lie in
            // the body, which this function does not read.
            if (r.objectCount != 0 || r.fdCount != 0 || r.flags != 0 || r.status != 0 ||
                r.dataSize == 0 || r.dataSize > kMaxKeyLength) {
                return BAD_VALUE;
            }
            if (r.kind == FrameKind::kHello &&
                r.code != static_cast<uint32_t>(ConnectionRole::kControl) &&
                r.code != static_cast<uint32_t>(ConnectionRole::kLane)) {
                return BAD_VALUE;
            }
            if (r.kind == FrameKind::kHello && r.target != 0) return BAD_VALUE;
            break;
        case FrameKind::kRelease:
            // The number of references travels in code, and releasing none is refused.
            if (r.objectCount != 0 || r.fdCount != 0 || r.flags != 0 || r.status != 0 ||
                r.dataSize != 0 || r.code == 0) {
                return BAD_VALUE;
            }
            break;
        case FrameKind::kContinuation:
            return BAD_VALUE;
    }
    *h = r;
    return OK;
}

status_t checkContinuation(const uint8_t* p, size_t size, size_t fdsReceived, size_t remaining) {
    // A continuation is refused when the body is already complete, and descriptors may come only
    // with the first fragment.
    if (fdsReceived != 0 || remaining == 0 || size < kContinuationHeaderSize) return BAD_VALUE;
    if (getU32(p) != kFrameMagic || p[4] != kFrameVersion ||
        p[5] != static_cast<uint8_t>(FrameKind::kContinuation) || getU16(p + 6) != 0) {
        return BAD_VALUE;
    }
    // With 34464 bytes remaining, the record must be exactly 34472 long; a short or overlong
    // fragment fails the message.
    if (size - kContinuationHeaderSize != fragmentBody(remaining)) return BAD_VALUE;
    return OK;
}

void appendObjectEntry(const WireObject& object, std::vector<uint8_t>* table) {
    size_t at = table->size();
    // The key length is written as a single byte, so callers must pass a key within kMaxKeyLength.
    // A 4-character key adds 13 bytes.
    table->resize(at + 9 + object.key.size());
    putU64(table->data() + at, object.id);
    (*table)[at + 8] = static_cast<uint8_t>(object.key.size());
    memcpy(table->data() + at + 9, object.key.data(), object.key.size());
}

status_t decodeObjectTable(const uint8_t* p, size_t size, size_t count,
                           std::vector<WireObject>* out) {
    out->clear();
    out->reserve(count);
    size_t at = 0;
    for (size_t i = 0; i < count; ++i) {
        // at never passes size, so the subtraction cannot wrap; the key length is compared with
        // what is left for the same reason.
        if (size - at < 9) return BAD_VALUE;
        WireObject o;
        o.id = getU64(p + at);
        size_t keyLength = p[at + 8];
        at += 9;
        if (keyLength > size - at) return BAD_VALUE;
        o.key.assign(reinterpret_cast<const char*>(p + at), keyLength);
        at += keyLength;
        // An empty key is accepted only with id 0, the null reference. On any failure, out may
        // still hold the entries decoded before it.
        if (o.key.empty() ? o.id != 0 : !isValidKey(o.key)) return BAD_VALUE;
        out->push_back(std::move(o));
    }
    // Bytes left over after the last entry mean that the count and the table size disagree.
    if (at != size) return BAD_VALUE;
    return OK;
}

}  // namespace transport::detail
