// The exported PKCS#7 check: its three commands, fields read only inside the
// request, and pairs that are empty or outside the request.
#include <gtest/gtest.h>

#include "AuthEntry.h"
#include "CertVerify.h"
#include "UefiLib.h"
#include "VaultraTestSupport.h"
#include "tvex/tee_control.h"

namespace {

using vaultra_test::Bytes;
using vaultra_test::Fixture;

class AuthEntryTest : public vaultra_test::VaultraTest {
  protected:
    // The 8-byte answer, starting from a canary.
    static Bytes Answer(const Bytes& request, size_t length) {
        Bytes response(12, 0xA5);
        svc_uefi_auth_entry(request.data(), length, response.data());
        return response;
    }
    static Bytes Words(uint32_t command, uint32_t result) {
        Bytes b(12, 0xA5);
        WriteU32(b.data(), command);
        WriteU32(b.data() + 4, result);
        return b;
    }
};

// Head, then the signature at 24, then the message.
Bytes CheckRequest(const Bytes& signature, const Bytes& message, uint32_t selector) {
    Bytes r(24, 0);
    WriteU32(r.data(), 0x2003);
    WriteU32(r.data() + 4, 24);
    WriteU32(r.data() + 8, static_cast<uint32_t>(signature.size()));
    WriteU32(r.data() + 12, static_cast<uint32_t>(24 + signature.size()));
    WriteU32(r.data() + 16, static_cast<uint32_t>(message.size()));
    WriteU32(r.data() + 20, selector);
    r.insert(r.end(), signature.begin(), signature.end());
    r.insert(r.end(), message.begin(), message.end());
    return r;
}

TEST_F(AuthEntryTest, Commands) {
    const Bytes signature = Fixture("sigs/cms_attr.der");
    const Bytes message = Fixture("sigs/message.bin");
    Bytes good = CheckRequest(signature, message, VAR_KIND_AUTHENTICATED);
    Bytes tampered = good;
    tampered.back() ^= 1;
    Bytes noSignature = CheckRequest({}, message, 0);
    Bytes messagePastEnd = good;
    WriteU32(messagePastEnd.data() + 16, static_cast<uint32_t>(message.size() + 1));
    Bytes wraps = good;
    WriteU32(wraps.data() + 12, 0xFFFFFFFF);
    WriteU32(wraps.data() + 16, 2);
    Bytes bad = good;
    WriteU32(bad.data(), 0x2004);
    Bytes noCheck = good;
    WriteU32(noCheck.data(), 0x2002);
    const Bytes shortNoCheck = {0x02, 0x20, 0, 0};

    struct Case {
        const char* what;
        const Bytes* request;
        size_t length;
        Bytes expected;
    };
    const Case cases[] = {
        {"a signature that verifies", &good, good.size(), Words(0x2003, 0)},
        {"a message that does not", &tampered, tampered.size(), Words(0x2003, 0xFFFFFFFF)},
        {"an empty signature", &noSignature, noSignature.size(), Words(0x2003, 0xFFFFFFFF)},
        {"a message past the request", &messagePastEnd, messagePastEnd.size(),
         Words(0x2003, 0xFFFFFFFF)},
        {"a message pair that wraps", &wraps, wraps.size(), Words(0x2003, 0xFFFFFFFF)},
        {"the check, request cut to 23 bytes", &good, 23, Words(0x2003, 0xFFFFFFFF)},
        {"the check, request cut inside the message", &good, good.size() - 1,
         Words(0x2003, 0xFFFFFFFF)},
        {"0x2002", &noCheck, noCheck.size(), Words(0x2002, 0)},
        {"0x2002 in 4 bytes", &shortNoCheck, 4, Words(0x2002, 0)},
        {"another command", &bad, bad.size(), Words(0x2004, 1)},
        {"3 bytes: no command to read", &good, 3, Words(0, 0xFFFFFFFF)},
        {"0 bytes", &good, 0, Words(0, 0xFFFFFFFF)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tee_test::Hex(Answer(*c.request, c.length)), tee_test::Hex(c.expected)) << c.what;
        EXPECT_EQ(tee_ctl_heap_live(), 0u) << c.what;
    }
    Bytes response(8, 0xA5);
    svc_uefi_auth_entry(nullptr, 24, response.data());
    EXPECT_EQ(tee_test::Hex(response), "00000000ffffffff");
}

TEST_F(AuthEntryTest, FailedKeyAreaAllocationFails) {
    const Bytes request =
        CheckRequest(Fixture("sigs/cms_attr.der"), Fixture("sigs/message.bin"), 0);
    tee_ctl_heap_fail_nth(1);
    EXPECT_EQ(tee_test::Hex(Answer(request, request.size())),
              tee_test::Hex(Words(0x2003, 0xFFFFFFFF)));
}

}  // namespace
