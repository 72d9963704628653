// The request gate: only a request that lies wholly before its response,
// with both buffers there and at least a word long, a response that does not
// wrap and a command with bit 15 set reaches the dispatcher; any other
// leaves the response untouched and the log unwritten.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "LogRing.h"
#include "RequestGate.h"
#include "VaultraTestSupport.h"

namespace {

using vaultra_test::Bytes;
using vaultra_test::NwClient;

class RequestGateTest : public vaultra_test::VaultraAppTest {};

TEST_F(RequestGateTest, RejectionsLeaveTheResponseUntouched) {
    // One buffer: a 0x800D request (answered EFI_UNSUPPORTED when it passes)
    // at the start, canary after it.
    Bytes buffer(256, NwClient::kCanary);
    const uint8_t request[] = {0x0d, 0x80, 0, 0, 0, 0, 0, 0};
    memcpy(buffer.data(), request, sizeof request);
    uint8_t* const base = buffer.data();
    const auto wrapping = reinterpret_cast<uint8_t*>(UINTPTR_MAX - 7);
    struct Case {
        const char* what;
        uint8_t* request;
        size_t requestLength;
        uint8_t* response;
        size_t responseLength;
        bool passes;
    };
    const Case cases[] = {
        {"request right before the response", base, 8, base + 8, 16, true},
        {"gap between them", base, 8, base + 64, 16, true},
        {"overlap by one byte", base, 9, base + 8, 16, false},
        {"response inside the request", base, 64, base + 4, 16, false},
        {"same start", base, 8, base, 16, false},
        {"request after the response", base + 64, 8, base, 16, false},
        {"response wraps the address space", base, 8, wrapping, 16, false},
        {"request length 3", base, 3, base + 8, 16, false},
        {"response length 3", base, 8, base + 8, 3, false},
        {"response length 4: passes, too short to answer", base, 8, base + 8, 4, true},
        {"no request", nullptr, 8, base + 8, 16, false},
        {"no response", base, 8, nullptr, 16, false},
    };
    for (const Case& c : cases) {
        std::fill(buffer.begin() + 8, buffer.end(), NwClient::kCanary);
        HandleVarServiceRequest(c.request, c.requestLength, c.response, c.responseLength);
        Bytes expected(buffer.size() - 8, NwClient::kCanary);
        if (c.passes && c.responseLength >= 12) {
            const size_t at = c.response - base - 8;
            const uint8_t answer[] = {0x0d, 0x80, 0, 0, 12, 0, 0, 0, 0x03, 0, 0, 0x80};
            memcpy(expected.data() + at, answer, sizeof answer);
        }
        EXPECT_EQ(tee_test::Hex(Bytes(buffer.begin() + 8, buffer.end())), tee_test::Hex(expected))
            << c.what;
    }
}

TEST_F(RequestGateTest, CommandsWithoutBit15AreDroppedAndNotLogged) {
    Bytes before;
    ASSERT_EQ(client_.DumpLog(&before), EFI_SUCCESS);
    // Bit 15 of the first 16-bit word: 0x0006 and 0x7FFF are dropped, while
    // 0x00018000 passes the gate and is unknown to the dispatcher.
    struct Case {
        uint32_t command;
        bool passes;
    };
    for (const Case& c : {Case{0x0006, false}, Case{0x7FFF, false}, Case{0x0000800B, true},
                          Case{0x00018000, true}, Case{0xFFFF7FFF, false}}) {
        Bytes request = NwClient::WordRequest(c.command, 0);
        vaultra_test::NwReply reply = client_.Send(request, 16);
        const uint32_t status = reply.Word(8);
        if (c.passes) {
            EXPECT_NE(status, 0xA5A5A5A5u) << std::hex << c.command;
        } else {
            EXPECT_EQ(tee_test::Hex(reply.Response), tee_test::Hex(Bytes(16, NwClient::kCanary)))
                << std::hex << c.command;
        }
    }
    Bytes after;
    ASSERT_EQ(client_.DumpLog(&after), EFI_SUCCESS);
    EXPECT_EQ(tee_test::Hex(after), tee_test::Hex(before));
}

}  // namespace
