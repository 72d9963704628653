// The frame decoder refuses every malformed fragment, and a real peer closes
// the connection of a sender of bad frames while it keeps serving others.

#include <gtest/gtest.h>
#include <servicemanager/testing/ServiceManagerSuite.h>
#include <transport/ProcessState.h>
#include <transport/testing/RawPeer.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Frame.h"
#include "PeerProcess.h"
#include "TestProtocol.h"

namespace transport::detail {
namespace {

using android::BAD_VALUE;
using android::OK;

// Builds frames byte by byte and checks that the decoding functions accept the good ones and
// answer BAD_VALUE to the bad ones; the last test sends bad frames to a running peer process.
// Headers start from transaction() or hello(), a test alters one thing, and fragment() encodes the
// header in front of a body of zero bytes. The body length is passed apart from the header, so a
// frame can declare one size and carry another. The decoder tests work in memory, while the peer
// test needs the suite's manager to find the peer's socket.
std::vector<uint8_t> fragment(const FrameHeader& h, size_t bodyBytes) {
    std::vector<uint8_t> f(kFrameHeaderSize + bodyBytes);
    encodeHeader(h, f.data());
    return f;
}

// The baseline the malformed cases start from: a call with no flags, objects or descriptors set
// here, so a case has to change only the field it is about.
FrameHeader transaction(uint32_t dataSize) {
    FrameHeader h;
    h.kind = FrameKind::kTransaction;
    h.code = 7;
    h.target = 3;
    h.dataSize = dataSize;
    return h;
}

TEST(FrameTest, WellFormedHeadersDecodeToWhatWasEncoded) {
    FrameHeader h = transaction(10);
    h.flags = kFlagOneway | kFlagPrivateVendor;
    h.fdCount = 2;
    h.objectCount = 1;
    // One table entry takes 9 bytes before its key, so this is the size of one object with a key
    // of 5 characters. The table's bytes stay zero: decoding the header looks at sizes and counts,
    // not at the entries.
    h.objectTableSize = 9 + 5;
    auto f = fragment(h, h.bodySize());
    FrameHeader got;
    // The third argument is the number of descriptors that arrived with the fragment. It has to
    // equal the announced fdCount, here 2.
    ASSERT_EQ(decodeFirstFragment(f.data(), f.size(), 2, &got), OK);
    EXPECT_EQ(got.kind, FrameKind::kTransaction);
    EXPECT_EQ(got.code, 7u);
    EXPECT_EQ(got.flags, 0x10000001u);
    EXPECT_EQ(got.dataSize, 10u);
    EXPECT_EQ(got.objectTableSize, 14u);
    EXPECT_EQ(got.objectCount, 1u);
    EXPECT_EQ(got.fdCount, 2u);
    EXPECT_EQ(got.target, 3u);
    // The magic is "WVTP" in the first four bytes.
    EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "WVTP");
}

TEST(FrameTest, MalformedFirstFragmentsAreRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t fds;
    };
    // Four bytes declared and four carried. The cases that copy this frame spoil one property
    // each, so a refusal can have no other cause.
    auto good = [] { return fragment(transaction(4), 4); };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, 0});
    {
        auto f = good();
        f.resize(kFrameHeaderSize - 1);
        cases.push_back({"truncated header", f, 0});
    }
    {
        auto f = good();
        f.pop_back();
        cases.push_back({"body shorter than declared", f, 0});
    }
    {
        auto f = good();
        f.push_back(0);
        cases.push_back({"body longer than declared", f, 0});
    }
    {
        auto f = good();
        f[0] ^= 1;
        cases.push_back({"bad magic", f, 0});
    }
    {
        auto f = good();
        f[4] = 2;
        cases.push_back({"unknown version", f, 0});
    }
    // Kind values below and above those that may open a message; the byte sits at offset 5, right
    // after the version.
    for (uint8_t kind : {0, 6, 7, 255}) {
        auto f = good();
        f[5] = kind;
        cases.push_back({"bad kind", f, 0});
    }
    {
        auto f = good();
        f[6] = 1;
        cases.push_back({"reserved bits", f, 0});
    }
    // The frame itself is well formed and announces no descriptors, yet one arrived with it.
    cases.push_back({"descriptors not announced", good(), 1});
    {
        FrameHeader h = transaction(4);
        h.fdCount = 3;
        cases.push_back({"announced descriptors missing", fragment(h, 4), 1});
        // As many descriptors arrive as are announced, so the counts agree and only the limit can
        // refuse this one.
        h.fdCount = static_cast<uint16_t>(kMaxFdsPerMessage + 1);
        cases.push_back({"too many descriptors", fragment(h, 4), kMaxFdsPerMessage + 1});
    }
    {
        // The body is one full fragment, as the first part of a longer message would be. The
        // declared total is then what gets refused, not the fragment's length.
        FrameHeader h = transaction(static_cast<uint32_t>(kMaxMessageBytes + 1));
        cases.push_back({"oversized data", fragment(h, kMaxFragmentBody), 0});
    }
    {
        FrameHeader h = transaction(0);
        h.objectCount = static_cast<uint16_t>(kMaxObjectsPerMessage + 1);
        // Nine bytes is the least an entry can take, with an empty key. The table size therefore
        // fits the count, and the count alone is over its limit.
        h.objectTableSize = h.objectCount * 9;
        cases.push_back({"too many objects", fragment(h, fragmentBody(h.bodySize())), 0});
        // Two entries need at least 18 bytes, so 9 cannot hold them. The next case takes the other
        // end: one byte more than two entries of the largest size.
        h.objectCount = 2;
        h.objectTableSize = 9;
        cases.push_back({"object table too small for its count", fragment(h, 9), 0});
        h.objectTableSize = 2 * kMaxObjectEntrySize + 1;
        cases.push_back({"object table too large for its count", fragment(h, h.bodySize()), 0});
    }
    {
        FrameHeader h = transaction(0);
        h.flags = 0x10;
        cases.push_back({"unknown call flag", fragment(h, 0), 0});
        h.flags = 0x20000000;
        cases.push_back({"unknown high call flag", fragment(h, 0), 0});
        // Starting afresh drops the bad flag of the case before, which would otherwise be a second
        // reason to refuse the frame.
        h = transaction(0);
        h.kind = FrameKind::kReply;
        h.target = 1;
        cases.push_back({"reply with a target", fragment(h, 0), 0});
        h = transaction(0);
        h.kind = FrameKind::kRelease;
        h.code = 0;
        cases.push_back({"release of nothing", fragment(h, 0), 0});
        h = transaction(3);
        h.kind = FrameKind::kHello;
        h.code = 9;
        h.target = 0;
        cases.push_back({"hello with unknown role", fragment(h, 3), 0});
        // The header is kept from the case before, now with a valid role, so the descriptor is the
        // only thing wrong with this greeting.
        h.code = 1;
        h.fdCount = 1;
        cases.push_back({"hello with descriptors", fragment(h, 3), 1});
        h = transaction(static_cast<uint32_t>(kMaxKeyLength + 1));
        h.kind = FrameKind::kTransfer;
        cases.push_back({"transfer with oversized key", fragment(h, h.dataSize), 0});
    }
    // The empty case may pass a null pointer with size 0, so the decoder has to check the size
    // before it reads a byte.
    for (const Case& c : cases) {
        FrameHeader got;
        EXPECT_EQ(decodeFirstFragment(c.bytes.data(), c.bytes.size(), c.fds, &got), BAD_VALUE)
            << c.what;
    }
}

TEST(FrameTest, ContinuationsMustCarryExactlyTheNextChunk) {
    uint8_t head[kContinuationHeaderSize];
    encodeContinuationHeader(head);
    // More is outstanding than one fragment can carry, so the next chunk must be a full
    // kMaxFragmentBody. The 5 bytes left after it make up the last chunk, which the following
    // check accepts.
    const size_t remaining = kMaxFragmentBody + 5;
    EXPECT_EQ(checkContinuation(head, kContinuationHeaderSize + kMaxFragmentBody, 0, remaining),
              OK);
    EXPECT_EQ(checkContinuation(head, kContinuationHeaderSize + 5, 0, 5), OK);
    EXPECT_EQ(checkContinuation(head, kContinuationHeaderSize + 4, 0, 5), BAD_VALUE);
    // Descriptors travel with the first fragment only, so a continuation that brings one is
    // refused even when its length is right.
    EXPECT_EQ(checkContinuation(head, kContinuationHeaderSize + 5, 1, 5), BAD_VALUE);
    // With nothing outstanding no continuation is due, not even an empty one.
    EXPECT_EQ(checkContinuation(head, kContinuationHeaderSize, 0, 0), BAD_VALUE);
    EXPECT_EQ(checkContinuation(head, 4, 0, 5), BAD_VALUE);
    // Byte 5 holds the kind here as in the full header. The length is right again, so the wrong
    // kind alone causes the refusal.
    head[5] = static_cast<uint8_t>(FrameKind::kTransaction);
    EXPECT_EQ(checkContinuation(head, kContinuationHeaderSize + 5, 0, 5), BAD_VALUE);
}

TEST(FrameTest, ObjectTablesDecodeOnlyWhenConsistent) {
    std::vector<uint8_t> table;
    appendObjectEntry(WireObject{42, "p12-abc"}, &table);
    // A default WireObject stands for a null reference. The table is now 25 bytes: 9 + 7 for the
    // first entry and 9 for this one.
    appendObjectEntry(WireObject{}, &table);
    std::vector<WireObject> out;
    ASSERT_EQ(decodeObjectTable(table.data(), table.size(), 2, &out), OK);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].id, 42u);
    EXPECT_EQ(out[0].key, "p12-abc");
    EXPECT_TRUE(out[1].key.empty());

    EXPECT_EQ(decodeObjectTable(table.data(), table.size(), 1, &out), BAD_VALUE);  // bytes left
    EXPECT_EQ(decodeObjectTable(table.data(), table.size(), 3, &out), BAD_VALUE);  // entry missing
    EXPECT_EQ(decodeObjectTable(table.data(), table.size() - 1, 2, &out), BAD_VALUE);
    auto badKey = table;
    // Offset 9 is the first character of the first key, after 8 bytes of id and the length byte at
    // offset 8.
    badKey[9] = '/';  // keys name sockets: no path characters
    EXPECT_EQ(decodeObjectTable(badKey.data(), badKey.size(), 2, &out), BAD_VALUE);
    auto longKey = table;
    longKey[8] = 200;  // key runs past the table
    EXPECT_EQ(decodeObjectTable(longKey.data(), longKey.size(), 2, &out), BAD_VALUE);
    // An empty key means null, and a null reference must not carry an id.
    std::vector<uint8_t> nullWithId;
    appendObjectEntry(WireObject{5, ""}, &nullWithId);
    EXPECT_EQ(decodeObjectTable(nullWithId.data(), nullWithId.size(), 1, &out), BAD_VALUE);
}

// ---------------------------------------------------------------- real peer

class BadFrameTest : public testing::ServiceManagerSuite<0> {};

// A greeting for a lane: the body is the sender's key and nothing else, so dataSize is the key's
// length.
std::vector<uint8_t> hello(const std::string& key) {
    FrameHeader h;
    h.kind = FrameKind::kHello;
    h.code = static_cast<uint32_t>(ConnectionRole::kLane);
    h.dataSize = static_cast<uint32_t>(key.size());
    auto f = fragment(h, key.size());
    memcpy(f.data() + kFrameHeaderSize, key.data(), key.size());
    return f;
}

TEST_F(BadFrameTest, PeerClosesConnectionsThatSendBadFramesAndKeepsServing) {
    ASSERT_TRUE(manager()->ok());
    test::PeerProcess b("peer.badframes", 2);
    ASSERT_NE(b.object(), nullptr);
    const testing::RawObject found = testing::rawLookup(manager()->directory(), "peer.badframes");
    ASSERT_NE(found.id, 0u);
    const std::string path = manager()->directory() + "/" + found.key;
    // The key has to begin with this process's own pid, because the peer closes a connection whose
    // greeting names another one.
    const std::string ownKey = "p" + std::to_string(getpid()) + "-0123456789abcdef";

    struct Case {
        const char* what;
        std::vector<std::vector<uint8_t>> frames;
    };
    auto truncatedCall = fragment(transaction(8), 8);
    truncatedCall.resize(20);
    FrameHeader huge = transaction(static_cast<uint32_t>(kMaxMessageBytes + 1));
    FrameHeader lying = transaction(100);  // declares 100 bytes, carries 10
    FrameHeader badTable = transaction(0);
    // 12 bytes is one entry of 9 plus a key of 3, so count and size agree and the refusal has to
    // come from looking into the entry.
    badTable.objectCount = 1;
    badTable.objectTableSize = 12;
    auto badTableFrame = fragment(badTable, 12);
    badTableFrame[kFrameHeaderSize + 8] = 3;  // key of 3 bytes: "\0\0\0" is not a key
    // Cases about bad calls greet properly first; without that the peer would close for the
    // missing greeting and the bad call would go untested.
    const std::vector<Case> cases = {
        {"garbage instead of a greeting", {{1, 2, 3, 4, 5}}},
        {"greeting with someone else's pid", {hello("p1-0123456789abcdef")}},
        {"call before the greeting", {fragment(transaction(0), 0)}},
        {"truncated call", {hello(ownKey), truncatedCall}},
        {"oversized call", {hello(ownKey), fragment(huge, kMaxFragmentBody)}},
        {"call shorter than declared", {hello(ownKey), fragment(lying, 10)}},
        {"inconsistent object table", {hello(ownKey), badTableFrame}},
    };
    // A connection serves for one case only, since the peer is expected to close it. SCOPED_TRACE
    // names the case in any failure below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::RawConnection connection(path);
        ASSERT_TRUE(connection.ok());
        for (const auto& f : c.frames) connection.sendFragment(f);
        EXPECT_TRUE(connection.closedByPeer());
    }
    // After all the closed connections an ordinary call through the proxy must still be answered
    // by the same process.
    Message request, reply;
    request.data = {9, 8, 7};
    ASSERT_EQ(b.object()->transact(test::kEcho, request, &reply, 0), OK);
    EXPECT_EQ(reply.data, request.data);
}

}  // namespace
}  // namespace transport::detail
