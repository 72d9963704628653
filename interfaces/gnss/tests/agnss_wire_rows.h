/*
 * Spells out the bytes expected for assisted-GNSS calls and pairs them with code that makes the
 * same call through a proxy. The record constants are built first and reused inside Rows(), which
 * returns the table. A row's lambda turns the outcome of its call into text, so that calls with
 * different result types can be compared in one way. The tests take the same row from both sides:
 * request is what a proxy must send and what a stub must decode, while reply is what a proxy must
 * read and what a stub must answer. The bytes are kept independent of the proxy and stub code
 * under test, so a mistake shared by both still shows.
 */
#pragma once

// The assisted-GNSS calls byte for byte, a table written by hand: per call
// the request body after the token and the reply body after the status
// header, the proxy call that makes it, its result and what the
// implementation (RecordingAGnss, RecordingCallback) is called with.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "agnss_testing.h"

namespace gnss_test {

// Both proxies are handed to every row, although a row's lambda uses just one of them.
// WireRow::callbackInterface has to name that same one.
struct Proxies {
    std::shared_ptr<IWlxAGnss> gnss;
    std::shared_ptr<IWlxAGnssCallback> callback;
};

// Rows are filled by position, so the order of these fields must match the initialisers in Rows().
// The callbackInterface flag also tells the tests which peer or recording implementation belongs
// to the row, because the code alone does not: code 1 exists in both interfaces.
struct WireRow {
    // Becomes the last part of the gtest name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    bool callbackInterface;  // IWlxAGnssCallback, else IWlxAGnss
    transaction_code_t code;
    Bytes request;
    // Empty for a call without a result. The status header is not part of it: the proxy test lets
    // FakePeer::okWith wrap these bytes, and the stub test puts le32(0) in front of them.
    Bytes reply;
    // The call made on a proxy, giving its result as text.
    std::function<std::string(const Proxies&)> call;
    // The text that call must return: the value read from the reply, "ok" for a call without one,
    // or the status description if the call failed.
    std::string result;
    std::string seen;  // what the implementation was called with ("" for meta)
};

// gtest finds this through the namespace of WireRow and prints the row's name in failures; without
// it gtest would dump the raw bytes of the struct.
inline void PrintTo(const WireRow& row, std::ostream* os) { *os << row.name; }

// The value counts only when the status is ok. A failed call gives the status description, so a
// value left over from before the call can't pass for a result.
inline std::string boolResult(const ScopedAStatus& status, bool value) {
    return status.isOk() ? (value ? "true" : "false") : status.getDescription();
}

// For calls whose reply holds nothing but the status header.
inline std::string voidResult(const ScopedAStatus& status) {
    return status.isOk() ? "ok" : status.getDescription();
}

// The leading 24 is the size of the whole record, itself included: six 32-bit numbers of 4 bytes
// each. The other five are the fields in the order of the WlxAGnssStatusIpV4 initialiser in
// Rows(). A new field changes the size as well.
inline const Bytes kV4Record =
    cat({le32(24), le32(1), le32(-2), le32(3), le32(0x0a000001), le32(-1)});
// Shared by the expected bytes and by the object passed to the proxy, so the two can't drift
// apart. It must stay above kV6Record, which reads it while being initialised, and that runs in
// order of definition.
inline const Bytes kV6Address = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01};
// The size 40 is six 32-bit numbers (24 bytes) plus the 16 address bytes. The le32(16) before the
// address is its element count, not a field of its own. The address needs no padding, as 16 is
// already a multiple of 4.
inline const Bytes kV6Record =
    cat({le32(40), le32(0), le32(7), le32(-128), le32(16), kV6Address, le32(127)});

// Each row is run by all three parameterised tests, so a new entry has to hold for the proxy
// alone, the stub alone and the two together. The recording implementations must answer with
// exactly the reply given here, since the stub test compares it byte for byte.
inline std::vector<WireRow> Rows() {
    return {
        {"dataConnClosedExt", false, 1, le32(1), le32(1),
         [](const Proxies& p) {
             // Starts as the opposite of the expected answer, here and in the other bool rows. If
             // the proxy reported ok without storing the reply's value, the row would give "false"
             // and fail.
             bool r = false;
             ScopedAStatus s = p.gnss->dataConnClosedExt(WlxAGnssType::SUPL, &r);
             return boolResult(s, r);
         },
         "true", "dataConnClosedExt(1)"},
        {"dataConnFailedExt_negative", false, 2, le32(-1), le32(0),
         [](const Proxies& p) {
             // The cast makes a negative enum value, to show that the sign survives the trip: the
             // one-byte -1 travels as the 32-bit number -1 and reaches the implementation as -1,
             // not as 255.
             bool r = true;
             ScopedAStatus s = p.gnss->dataConnFailedExt(WlxAGnssType(-1), &r);
             return boolResult(s, r);
         },
         "false", "dataConnFailedExt(-1)"},
        {"dataConnOpenExt_empty_apn", false, 3, cat({le32(0), le32(0), le32(127), le32(-128)}),
         le32(0),
         [](const Proxies& p) {
             // The arguments 127 and -128 are the ends of a signed byte, each sent as a full
             // 32-bit number. The empty string still takes eight bytes of the request: a length of
             // 0, then its terminator padded to four bytes. In the expected call text nothing
             // stands before the first comma.
             bool r = true;
             ScopedAStatus s = p.gnss->dataConnOpenExt("", WlxApnType(127), WlxAGnssType(-128), &r);
             return boolResult(s, r);
         },
         "false", "dataConnOpenExt(,127,-128)"},
        {"dataConnOpenExt", false, 3, cat({wireString("internet"), le32(3), le32(1)}), le32(1),
         [](const Proxies& p) {
             // The usual case next to the edge case above: a non-empty string, then IPV4V6 sent as
             // 3 and SUPL sent as 1. The order in the request is that of the arguments, APN type
             // before AGNSS type.
             bool r = false;
             ScopedAStatus s =
                 p.gnss->dataConnOpenExt("internet", WlxApnType::IPV4V6, WlxAGnssType::SUPL, &r);
             return boolResult(s, r);
         },
         "true", "dataConnOpenExt(internet,3,1)"},
        {"setCallbackExt_null",
         false,
         4,
         le32(-1),
         {},
         [](const Proxies& p) { return voidResult(p.gnss->setCallbackExt(nullptr)); },
         "ok",
         "setCallbackExt(null)"},
        {"getInterfaceVersion",
         false,
         0xFFFFFF,
         {},
         le32(5),
         [](const Proxies& p) {
             // Zero differs from the expected 5, so a version that was never stored shows up. The
             // request body is empty, and the implementation is not called, as the generated stub
             // answers this code itself.
             int32_t v = 0;
             ScopedAStatus s = p.gnss->getInterfaceVersion(&v);
             return s.isOk() ? std::to_string(v) : s.getDescription();
         },
         "5",
         ""},
        {"getInterfaceHash",
         false,
         0xFFFFFE,
         {},
         wireString(kHash),
         [](const Proxies& p) {
             // The hash arrives as an ordinary string, so the reply is the same encoding that
             // wireString gives for an argument.
             std::string h;
             ScopedAStatus s = p.gnss->getInterfaceHash(&h);
             return s.isOk() ? h : s.getDescription();
         },
         kHash,
         ""},
        {"locAidlAgnssStatusIpV4Cb",
         true,
         1,
         cat({le32(1), kV4Record}),
         {},
         [](const Proxies& p) {
             // The values follow the order of the numbers after the size in kV4Record. In the
             // request the record comes after le32(1), which marks the parcelable as present. The
             // address 0x0a000001 is printed in decimal in the expected call: 10 * 16777216 + 1 =
             // 167772161.
             WlxAGnssStatusIpV4 s{1, -2, 3, 0x0a000001, -1};
             return voidResult(p.callback->locAidlAgnssStatusIpV4Cb(s));
         },
         "ok",
         "locAidlAgnssStatusIpV4Cb(V4{1,-2,3,167772161,-1})"},
        {"locAidlAgnssStatusIpV6Cb",
         true,
         2,
         cat({le32(1), kV6Record}),
         {},
         [](const Proxies& p) {
             // The initialiser order is again the wire order, with -128 and 127 as signed byte
             // limits around the address. The expected text prints the address bytes in decimal,
             // so 0x20, 0x01, 0x0d, 0xb8 appear as 32.1.13.184.
             WlxAGnssStatusIpV6 s{0, 7, -128, {kV6Address.begin(), kV6Address.end()}, 127};
             return voidResult(p.callback->locAidlAgnssStatusIpV6Cb(s));
         },
         "ok",
         "locAidlAgnssStatusIpV6Cb(V6{0,7,-128,[32.1.13.184.0.0.0.0.0.0.0.0.0.0.0.1],127})"},
        {"callback_getInterfaceHash",
         true,
         0xFFFFFE,
         {},
         wireString(kHash),
         [](const Proxies& p) {
             // The meta codes are the same for both interfaces, so this row differs from
             // getInterfaceHash above only in the binder it goes to.
             std::string h;
             ScopedAStatus s = p.callback->getInterfaceHash(&h);
             return s.isOk() ? h : s.getDescription();
         },
         kHash,
         ""},
    };
}

}  // namespace gnss_test
