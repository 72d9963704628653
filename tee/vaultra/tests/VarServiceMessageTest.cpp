// Every command of the variable service as bytes on the wire, written out by
// hand: a good request and its whole response, and each minimum-size, range
// and argument failure. Responses start as a canary (a5), so a byte the
// service must not write shows up as a5.
#include <gtest/gtest.h>

#include <string>

#include "VaultraTestSupport.h"

namespace {

using tee_test::FromHex;
using tee_test::Hex;
using vaultra_test::Bytes;
using vaultra_test::NwClient;
using vaultra_test::NwReply;

// Drives the variable service with hand-written hex requests and compares whole response buffers,
// including the bytes that must stay untouched. The small helpers build hex strings, a Golden
// couples a request with the buffer size offered and the exact bytes expected, and ExpectGolden
// sends it and compares. Cases in one array share a client and run in order, so state left by an
// earlier case, such as a registered policy or a lock, is part of what a later one expects.
// Numbers are little-endian, and an error status is the EFI code with the top bit set: 15000080 is
// 0x80000015, EFI_ABORTED.
std::string Repeat(const char* hexByte, size_t count) {
    std::string s;
    for (size_t i = 0; i < count; ++i) s += hexByte;
    return s;
}
std::string Canary(size_t count) { return Repeat("a5", count); }
std::string Zeros(size_t count) { return Repeat("00", count); }
// The first `bytes` bytes of a message.
std::string Cut(const std::string& hex, size_t bytes) {
    // Spaces disappear in the round trip through bytes, so the result has exactly two digits per
    // byte and callers may take substrings of it. A length beyond the message would pad with
    // zeros.
    Bytes b = FromHex(hex);
    b.resize(bytes);
    return Hex(b);
}

// `responseLength` is the buffer size offered to the service, and `response` must spell out that
// many bytes, canaries included.
struct Golden {
    const char* what;
    std::string request;
    size_t responseLength;
    std::string response;
};

// Both sides pass through Hex, so spacing in the literals does not matter. A mismatch is recorded
// under the case's label and the remaining cases still run.
void ExpectGolden(const NwClient& client, const Golden& g) {
    NwReply reply = client.Send(FromHex(g.request), g.responseLength);
    EXPECT_EQ(Hex(reply.Response), Hex(FromHex(g.response))) << g.what;
}

// Name "Ab" and the GUID 00112233-... in EFI byte order.
const char kNameAb[] = "41006200 0000";
const char kGuid[] = "00112233 44556677 8899aabb ccddeeff";
// Seven entries {3, zero GUID, i}.
std::string DefaultEntries() {
    std::string s;
    // Each entry is 4 + 16 + 4 = 24 bytes, 168 in all. The "0" prefix makes a two-digit byte only
    // while i is below 10. No spaces are added, because InitializeMessageTest cuts this string by
    // digit count.
    for (int i = 0; i < 7; ++i) s += "03000000" + Zeros(16) + "0" + std::to_string(i) + "000000";
    return s;
}
// Initialize with a version 0x10002 block of 180 bytes at offset 16.
std::string InitializeRequest() {
    // The block is 4 + 4 + 168 + 4 = 180 bytes, which is the b4 in the size word.
    return "06800000 00000000 10000000 b4000000  02000100 07000000" + DefaultEntries() + "00000000";
}

class VarServiceMessageTest : public vaultra_test::VaultraAppTest {
  protected:
    VarServiceMessageTest() {
        // EXPECT is used because gtest's ASSERT macros return from the function, which a
        // constructor does not allow. A failure here does not stop the test body.
        EXPECT_EQ(client_.Send(FromHex(InitializeRequest()), 12).Status, EFI_SUCCESS);
        // "Ab" = 01 02 03, non-volatile with run-time access.
        EFI_GUID guid;
        Bytes g = FromHex(kGuid);
        // kGuid is already in memory order, so the bytes are copied without swapping any field.
        memcpy(&guid, g.data(), sizeof guid);
        EXPECT_EQ(client_.SetVariable(vaultra_test::Name("Ab"), guid, 0x7, {1, 2, 3}), EFI_SUCCESS);
    }
};

// Request: name at 28, GUID at 36, the capacity last.
std::string GetRequest(const char* nameOffset, const char* nameSize, const char* name,
                       const char* guidSize, const char* capacity) {
    // The GUID offset is fixed at 0x24, so `name` must be exactly 8 bytes: 6 for "Ab" with its
    // terminator and 2 of padding. The whole request is 52 bytes.
    return std::string("00800000 00000000") + nameOffset + nameSize + "24000000" + guidSize +
           capacity + name + kGuid;
}

// The response header is 24 bytes: command, length, status, attributes, data offset and data size.
// The good case has length 0x1b, 24 + 3 bytes of data. A capacity of 2 still reports length 27 and
// size 3, so the caller learns what to allocate, while the data area keeps its canary.
TEST_F(VarServiceMessageTest, GetVariable) {
    const std::string good =
        GetRequest("1c000000", "06000000", "410062000000 0000", "10000000", "08000000");
    // On a rejected argument the attributes, offset and size words are zeroed and the length is
    // the bare 24-byte header.
    const std::string cleared = Zeros(12);
    // Checks depend on how much room there is: under 12 response bytes nothing is written, and
    // under 24 only the status at offset 8 is. Offsets must survive 32-bit overflow: fffffffe + 4
    // wraps to 2 yet is refused. With a 30-byte response the good request fails because 24 + 8 is
    // 32, although the value itself would fit.
    const Golden cases[] = {
        {"good: data, then the untouched rest of the data area", good, 36,
         "00800000 1b000000 00000000 07000000 18000000 03000000 010203" + Canary(9)},
        {"area too small: the size needed, no data",
         GetRequest("1c000000", "06000000", "410062000000 0000", "10000000", "02000000"), 28,
         "00800000 1b000000 05000080 07000000 18000000 03000000" + Canary(4)},
        {"no data area: the size needed",
         GetRequest("1c000000", "06000000", "410062000000 0000", "10000000", "00000000"), 28,
         "00800000 1b000000 05000080 07000000 18000000 03000000" + Canary(4)},
        {"unknown name",
         GetRequest("1c000000", "06000000", "5a007a000000 0000", "10000000", "08000000"), 36,
         "00800000 20000000 0e000080 00000000 18000000 08000000" + Canary(12)},
        {"odd name size",
         GetRequest("1c000000", "05000000", "410062000000 0000", "10000000", "08000000"), 36,
         "00800000 18000000 02000080" + cleared + Canary(12)},
        {"name size 0",
         GetRequest("1c000000", "00000000", "410062000000 0000", "10000000", "08000000"), 36,
         "00800000 18000000 02000080" + cleared + Canary(12)},
        {"last unit not zero",
         GetRequest("1c000000", "06000000", "410062004300 0000", "10000000", "08000000"), 36,
         "00800000 18000000 15000080" + cleared + Canary(12)},
        {"terminator before the last unit",
         GetRequest("1c000000", "06000000", "410000000000 0000", "10000000", "08000000"), 36,
         "00800000 18000000 15000080" + cleared + Canary(12)},
        {"GUID size 15",
         GetRequest("1c000000", "06000000", "410062000000 0000", "0f000000", "08000000"), 36,
         "00800000 18000000 15000080" + cleared + Canary(12)},
        {"name past the request",
         GetRequest("30000000", "06000000", "410062000000 0000", "10000000", "08000000"), 36,
         "00800000 18000000 15000080" + cleared + Canary(12)},
        {"name offset + size wraps",
         GetRequest("feffffff", "04000000", "410062000000 0000", "10000000", "08000000"), 36,
         "00800000 18000000 15000080" + cleared + Canary(12)},
        {"name size past the request",
         GetRequest("1c000000", "ffffffff", "410062000000 0000", "10000000", "08000000"), 36,
         "00800000 18000000 15000080" + cleared + Canary(12)},
        {"data area past the response", good, 30,
         "00800000 18000000 15000080" + cleared + Canary(6)},
        {"request below 28 bytes", Cut(good, 27), 36, Canary(8) + "15000080" + Canary(24)},
        {"response below 24 bytes", good, 23, Canary(8) + "15000080" + Canary(11)},
        {"response below 12 bytes: nothing written", good, 11, Canary(11)},
    };
    for (const Golden& g : cases) ExpectGolden(client_, g);
}

// Request: name at 36, GUID at 44, data at 60.
std::string SetRequest(const char* attributes, const char* dataSize) {
    // Nine header words end at 36, the padded name at 44, the GUID at 60 and the three data bytes
    // at 63. A data size of 4 therefore runs one byte past the request.
    return std::string("01800000 00000000 24000000 06000000 2c000000 10000000") + attributes +
           "3c000000" + dataSize + kNameAb + "0000" + kGuid + "010203";
}

TEST_F(VarServiceMessageTest, SetVariable) {
    // The good case stores the value the fixture already set and still names table 4. Attributes 5
    // ask for run-time access without boot-service access, which EFI does not permit.
    const Golden cases[] = {
        {"good: the table to synchronise", SetRequest("07000000", "03000000"), 24,
         "01800000 14000000 00000000 04000000 00000000" + Canary(4)},
        {"refused: both words stay 0", SetRequest("05000000", "03000000"), 20,
         "01800000 14000000 02000080 00000000 00000000"},
        {"data past the request", SetRequest("07000000", "04000000"), 24,
         "01800000 14000000 15000080" + Zeros(8) + Canary(4)},
        {"request below 36 bytes", Cut(SetRequest("07000000", "03000000"), 35), 20,
         Canary(8) + "15000080" + Canary(8)},
        {"response below 20 bytes", SetRequest("07000000", "03000000"), 19,
         Canary(8) + "15000080" + Canary(7)},
    };
    for (const Golden& g : cases) ExpectGolden(client_, g);
}

// Request: GUID at 24, name area at 40.
std::string NextRequest(const char* guidSize, const char* nameSize, const std::string& area) {
    // The name size is independent of the length of `area`, so a case can claim more than it
    // sends: 0a with 8 bytes present ends at 50 in a 48-byte request.
    return std::string("02800000 00000000 18000000") + guidSize + "28000000" + nameSize + kGuid +
           area;
}

TEST_F(VarServiceMessageTest, GetNextVariableName) {
    // After "Ab" in its table comes the first variable of the next table
    // asked: "SetupMode" in the global namespace.
    const std::string setupMode = "53006500 74007500 70004d00 6f006400 65000000";
    // This is the EFI global variable GUID, 8be4df61-93ca-11d2-aa0d-00e098032b8c, with its first
    // three fields little-endian.
    const std::string global = "61dfe48b ca93d211 aa0d00e0 98032b8c";
    // The response puts the GUID at 28 and the name at 44. "SetupMode" with its terminator takes
    // 20 bytes, so the length is 64 even when only 8 bytes were offered. In the good case the rest
    // of the 32-byte area is zeroed, and the canary starts only after it. When the area is too
    // small, the caller's GUID stays as it was.
    const Golden cases[] = {
        {"good: GUID and name replaced in place",
         NextRequest("10000000", "20000000", std::string(kNameAb) + Zeros(26)), 80,
         "02800000 40000000 00000000 1c000000 10000000 2c000000 14000000" + global + setupMode +
             Zeros(12) + Canary(4)},
        // The name area is cleared where the search moved on to the next
        // table.
        {"name area too small: the size needed",
         NextRequest("10000000", "08000000", std::string(kNameAb) + "0000"), 52,
         "02800000 40000000 05000080 1c000000 10000000 2c000000 14000000" + std::string(kGuid) +
             Zeros(8)},
        {"name size 0", NextRequest("10000000", "00000000", ""), 44,
         "02800000 2c000000 02000080 1c000000 10000000 2c000000 00000000" + std::string(kGuid)},
        {"GUID size 8", NextRequest("08000000", "08000000", std::string(kNameAb) + "0000"), 52,
         "02800000 1c000000 02000080" + Zeros(16) + Canary(24)},
        {"name past the request",
         NextRequest("10000000", "0a000000", std::string(kNameAb) + "0000"), 60,
         "02800000 1c000000 15000080" + Zeros(16) + Canary(32)},
        {"name area past the response",
         NextRequest("10000000", "08000000", std::string(kNameAb) + "0000"), 51,
         "02800000 1c000000 15000080" + Zeros(16) + Canary(23)},
        {"request below 24 bytes", Cut(NextRequest("10000000", "08000000", ""), 23), 52,
         Canary(8) + "15000080" + Canary(40)},
        {"response below 28 bytes",
         NextRequest("10000000", "08000000", std::string(kNameAb) + "0000"), 27,
         Canary(8) + "15000080" + Canary(15)},
    };
    for (const Golden& g : cases) ExpectGolden(client_, g);
}

// Four zero bytes after the status align the three 64-bit sizes to offset 16. They are 0xfc00
// (64512), 0xfbb8 (64440, which is 64512 - 72) and 0xfba4 (64420, another 20 less). A change to
// the variable set by the fixture moves the last two. A refusal clears all 28 bytes after the
// status.
TEST_F(VarServiceMessageTest, QueryVariableInfo) {
    // The 126 data sectors of a 256-sector partition hold 64512 bytes; "Ab"
    // takes a table header (20), a group head (20) and an entry (32).
    const Golden cases[] = {
        {"good", "03800000 00000000 07000000", 44,
         "03800000 28000000 00000000 00000000 00fc0000 00000000 b8fb0000 00000000 a4fb0000 "
         "00000000" +
             Canary(4)},
        {"refused: zero sizes", "03800000 00000000 05000000", 40,
         "03800000 28000000 02000080" + Zeros(28)},
        {"request below 12 bytes", "03800000 00000000 070000", 40,
         Canary(8) + "15000080" + Canary(28)},
        {"response below 40 bytes", "03800000 00000000 07000000", 39,
         Canary(8) + "15000080" + Canary(27)},
    };
    for (const Golden& g : cases) ExpectGolden(client_, g);
}

TEST_F(VarServiceMessageTest, ExitBootServicesSyncAndUnsupported) {
    // Order matters: ExitBootServices comes next to last because the sync of table 2 is refused
    // only after it. Table number 0 means all tables.
    const Golden cases[] = {
        {"sync all", "0b800000 00000000 00000000", 16, "0b800000 0c000000 00000000" + Canary(4)},
        {"sync one table", "0b800000 00000000 04000000", 12, "0b800000 0c000000 00000000"},
        {"sync an unknown table", "0b800000 00000000 05000000", 12, "0b800000 0c000000 02000080"},
        {"sync: request below 12 bytes", "0b800000 00000000 000000", 12, Canary(8) + "15000080"},
        {"0x800D", "0d800000 00000000", 16, "0d800000 0c000000 03000080" + Canary(4)},
        {"0x800E", "0e800000 00000000", 12, "0e800000 0c000000 03000080"},
        {"0x800E: request below 8 bytes", "0e800000 000000", 12, Canary(8) + "15000080"},
        {"ExitBootServices", "0a800000 00000000", 16, "0a800000 0c000000 00000000" + Canary(4)},
        {"sync of the boot-service table after it", "0b800000 00000000 02000000", 12,
         "0b800000 0c000000 02000080"},
    };
    for (const Golden& g : cases) ExpectGolden(client_, g);
}

TEST_F(VarServiceMessageTest, UnknownCommandsWriteOnlyTheStatus) {
    // The last request, 0x00018000, shares its low 16 bits with GetVariable, so it passes only if
    // the whole 32-bit command is compared.
    for (const char* request :
         {"04800000 00000000 00000000", "05800000 00000000", "07800000 00000000",
          "09800000 00000000", "0f800000 00000000", "13800000 00000000", "19800000 00000000",
          "ff800000 00000000", "00800100 00000000"}) {
        // The request text doubles as the failure label. Command and length are not echoed, unlike
        // in a failure of a known command with enough room.
        ExpectGolden(client_, {request, request, 16, Canary(8) + "15000080" + Canary(4)});
    }
}

TEST_F(VarServiceMessageTest, DumpLog) {
    // With 4095 bytes offered, the size word returns 0xfff rather than the size needed, and the
    // length is 20 + 4095 = 0x1013. An area of 8 bytes needs a 28-byte response, so 27 is refused
    // with the offset and size words cleared.
    const Golden cases[] = {
        {"area of 4095 bytes: too small, size kept", "0c800000 00000000 ff0f0000", 20 + 4095,
         "0c800000 13100000 05000080 14000000 ff0f0000" + Canary(4095)},
        {"no area", "0c800000 00000000 00000000", 24,
         "0c800000 14000000 02000080 14000000 00000000" + Canary(4)},
        {"area past the response", "0c800000 00000000 08000000", 27,
         "0c800000 14000000 15000080" + Zeros(8) + Canary(7)},
        {"response below 20 bytes", "0c800000 00000000 00000000", 19,
         Canary(8) + "15000080" + Canary(7)},
    };
    for (const Golden& g : cases) ExpectGolden(client_, g);

    // The whole log: 4116 bytes, the banner first.
    NwReply reply = client_.Send(FromHex("0c800000 00000000 00200000"), 20 + 8192);
    // The offered area is 8192 bytes but the size returned is 0x1000, and the length is 20 + 4096
    // = 0x1014.
    EXPECT_EQ(Hex(Bytes(reply.Response.begin(), reply.Response.begin() + 20)),
              Hex(FromHex("0c800000 14100000 00000000 14000000 00100000")));
    // Only the fixed 25 characters are compared; the text after "DATE:" is not pinned.
    const std::string banner(reply.Response.begin() + 20, reply.Response.begin() + 20 + 25);
    EXPECT_EQ(banner, "VERSION:0x00010004\r\nDATE:");
    // The banner line fills the first 128 bytes of the log and ends in CR LF.
    EXPECT_EQ(reply.Response[20 + 126], '\r');
    EXPECT_EQ(reply.Response[20 + 127], '\n');
    // Nothing may be written beyond the 4096 log bytes, although the caller offered more.
    EXPECT_EQ(Hex(Bytes(reply.Response.begin() + 20 + 4096, reply.Response.end())),
              Canary(8192 - 4096));
}

// A namespace policy for GUID 00112233-...: version, size 44, name offset 44.
const std::string kPolicy =
    std::string("00000100 2c00 2c00") + kGuid + "00000000 ffffffff 00000000 00000000 00 000000";

TEST_F(VarServiceMessageTest, Policies) {
    // The first registration must succeed for the repeat to give 0x14, already started. In the
    // "own size" case the first 6 bytes are replaced so the entry claims 48 bytes while 44 are
    // passed; substr(12) drops the 12 digits they took. Cutting at 59 leaves 43 of the 44 entry
    // bytes. The lock comes just before the disable, which must then fail with 8, write protected.
    const Golden cases[] = {
        {"is-enabled: the byte is in the request", "16800000 00000000 10000000 01000000 ff", 16,
         "16800000 0c000000 00000000" + Canary(4)},
        {"is-enabled: byte past the request", "16800000 00000000 10000000 02000000 ff", 12,
         "16800000 0c000000 15000080"},
        {"register", "14800000 00000000 10000000 2c000000" + kPolicy, 16,
         "14800000 0c000000 00000000" + Canary(4)},
        {"register again", "14800000 00000000 10000000 2c000000" + kPolicy, 12,
         "14800000 0c000000 14000080"},
        {"register: entry size 43", "14800000 00000000 10000000 2b000000" + kPolicy, 12,
         "14800000 0c000000 02000080"},
        {"register: below the entry's own size",
         "14800000 00000000 10000000 2c000000 00000100 3000" + Cut(kPolicy, 44).substr(12), 12,
         "14800000 0c000000 02000080"},
        {"register: entry past the request",
         Cut("14800000 00000000 10000000 2c000000" + kPolicy, 59), 12,
         "14800000 0c000000 15000080"},
        {"register: request below 16 bytes", "14800000 00000000 10000000 2c0000", 12,
         Canary(8) + "15000080"},
        {"dump: word size 3", "15800000 00000000 18000000 00000000 18000000 03000000 00000000", 12,
         "15800000 0c000000 15000080"},
        {"dump: area smaller than the size word",
         "15800000 00000000 1c000000 00000000 18000000 04000000 2c000000", 12,
         "15800000 0c000000 15000080"},
        {"dump: no area", "15800000 00000000 1c000000 00000000 18000000 04000000 00000000", 12,
         "15800000 0c000000 05000080"},
        {"dump: request below 24 bytes", "15800000 00000000 1c000000 00000000 18000000 040000", 12,
         Canary(8) + "15000080"},
        {"lock", "17800000 00000000", 12, "17800000 0c000000 00000000"},
        {"disable after lock", "18800000 00000000", 12, "18800000 0c000000 08000080"},
    };
    for (const Golden& g : cases) ExpectGolden(client_, g);
}

TEST_F(VarServiceMessageTest, PolicyDumpAndIsEnabledWriteIntoTheRequest) {
    // The dump below expects exactly this one 44-byte policy, so the test cannot go on without it.
    ASSERT_EQ(client_.Send(FromHex("14800000 00000000 10000000 2c000000" + kPolicy), 12).Status,
              EFI_SUCCESS);
    // The size word at 24, the 44-byte area at 28.
    NwReply dump = client_.Send(
        FromHex("15800000 00000000 1c000000 2c000000 18000000 04000000 2c000000" + Zeros(44)), 12);
    EXPECT_EQ(Hex(dump.Response), Hex(FromHex("15800000 0c000000 00000000")));
    // The policy comes back in the request buffer, byte for byte as registered; the 12-byte
    // response carries no more than the status.
    EXPECT_EQ(
        Hex(dump.Request),
        Hex(FromHex("15800000 00000000 1c000000 2c000000 18000000 04000000 2c000000" + kPolicy)));
    // A too small size word: the size needed comes back in it.
    dump = client_.Send(
        FromHex("15800000 00000000 1c000000 2c000000 18000000 04000000 10000000" + Zeros(44)), 12);
    EXPECT_EQ(Hex(dump.Response), Hex(FromHex("15800000 0c000000 05000080")));
    EXPECT_EQ(Hex(Bytes(dump.Request.begin() + 24, dump.Request.begin() + 28)), "2c000000");

    // The byte starts as ff, which is neither answer, so reading back 01 or 00 proves that the
    // service wrote it.
    NwReply enabled = client_.Send(FromHex("16800000 00000000 10000000 01000000 ff"), 12);
    EXPECT_EQ(Hex(enabled.Request), Hex(FromHex("16800000 00000000 10000000 01000000 01")));
    ASSERT_EQ(client_.PolicyDisable(), EFI_SUCCESS);
    enabled = client_.Send(FromHex("16800000 00000000 10000000 01000000 ff"), 12);
    EXPECT_EQ(enabled.Request.back(), 0);
}

// Unlike VarServiceMessageTest, this fixture sends no Initialize, so the first one to succeed is
// the test's own.
class InitializeMessageTest : public vaultra_test::VaultraAppTest {};

// Initialize with a block of `size` bytes at 16 whose first words are given.
std::string InitRequest(const char* sizeWord, const std::string& block) {
    // The size word is given separately from the block so that the two can disagree.
    return std::string("06800000 00000000 10000000") + sizeWord + block;
}

TEST_F(InitializeMessageTest, BlockSizesAndRanges) {
    // 240 hex digits are five 24-byte entries. With the 8 leading bytes and the 2 added in the
    // first case, that makes 130 bytes, or 0x82.
    const std::string v10001 = "01000100 05000000" + DefaultEntries().substr(0, 2 * 120);
    // The refused blocks must leave the service uninitialised, or the good request near the end
    // would fail as a second one does. The offset case also covers overflow: ffffffff + 4 wraps to
    // 3.
    const Golden cases[] = {
        {"version 0x10001, 130 bytes", InitRequest("82000000", v10001 + "0000"), 16,
         "06800000 0c000000 15000080" + Canary(4)},
        {"version 0x10000, 127 bytes",
         InitRequest("7f000000", "00000100 05000000" + DefaultEntries().substr(0, 238)), 12,
         "06800000 0c000000 15000080"},
        {"version 0x10002, 179 bytes",
         InitRequest("b3000000", "02000100 07000000" + DefaultEntries() + "000000"), 12,
         "06800000 0c000000 15000080"},
        {"version below 0x10000",
         InitRequest("b4000000", "ffff0000 07000000" + DefaultEntries() + "00000000"), 12,
         "06800000 0c000000 15000080"},
        {"size below 4", InitRequest("03000000", "02000100"), 12, "06800000 0c000000 15000080"},
        {"block past the request", InitRequest("b4000000", "02000100 07000000" + DefaultEntries()),
         12, "06800000 0c000000 15000080"},
        {"block offset past the request", "06800000 00000000 ffffffff 04000000", 12,
         "06800000 0c000000 15000080"},
        {"request below 16 bytes", "06800000 00000000 10000000 b40000", 12, Canary(8) + "15000080"},
        {"good", InitializeRequest(), 16, "06800000 0c000000 00000000" + Canary(4)},
        {"a second time", InitializeRequest(), 12, "06800000 0c000000 02000080"},
    };
    for (const Golden& g : cases) ExpectGolden(client_, g);
}

// Built on VaultraTest rather than VaultraAppTest because the test controls both loads itself.
class ReloadedMessageTest : public vaultra_test::VaultraTest {};

TEST_F(ReloadedMessageTest, EveryCommandAnswersUnsupportedAfterASecondLoad) {
    vaultra_test::LoadApplication(true);
    NwClient client;
    // The first load must accept Initialize, which shows that the later refusals come from the
    // second load and not from the request.
    ASSERT_EQ(client.Send(FromHex(InitializeRequest()), 12).Status, EFI_SUCCESS);
    vaultra_test::LoadApplication(false);
    // 0x8004 is included although it is an unknown command: it now gets 3, unsupported, instead of
    // 0x15, so this check comes before the command is looked up.
    for (const char* command : {"00800000", "01800000", "02800000", "03800000", "04800000",
                                "06800000", "0a800000", "0b800000", "0c800000", "0d800000",
                                "14800000", "15800000", "16800000", "17800000", "18800000"}) {
        // 4116 bytes would hold the whole log, so a command that still ran would have room to show
        // it. Only the 4 status bytes may change.
        ExpectGolden(client, {command, std::string(command) + Zeros(60), 4116,
                              Canary(8) + "03000080" + Canary(4104)});
    }
    // The 12-byte minimum still applies in this state: with 11 bytes not even the status is
    // written.
    ExpectGolden(client, {"response below 12 bytes", "0c800000 00000000 00100000", 11, Canary(11)});
}

}  // namespace
