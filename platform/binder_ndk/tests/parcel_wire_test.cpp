// Golden bytes of every type kind, and their round trip.

#include <android/binder_parcel_utils.h>
#include <gtest/gtest.h>

#include <functional>

#include "binder_ndk/testing/BinderAccess.h"
#include "binder_ndk/testing/ITestNdk.h"
#include "wire_bytes.h"

namespace {

using aidl::binder_ndk::test::Inner;
using aidl::binder_ndk::test::Sample;
using binder_ndk_test::Bytes;
using binder_ndk_test::cat;
using binder_ndk_test::le32;
using binder_ndk_test::le64;
using binder_ndk_test::wireString;
using ndk::AParcel_readData;
using ndk::AParcel_writeData;
using ndk::ScopedAParcel;

// Checks that typed values, status headers and binders turn into exact parcel bytes and read back
// equal. One table pairs values with bytes built by hand; row() packs each pair into a check that
// a single test body runs in turn. Status headers and binders are driven directly, as they have
// write and read calls of their own. Reading needs a rewind to position 0 first, because writing
// leaves the position at the end. contents() copies the bytes by marshalling, which fails once a
// parcel holds binders, so the binder test takes them through parcelBytes().
Bytes contents(const AParcel* parcel) {
    Bytes out(static_cast<size_t>(AParcel_getDataSize(parcel)));
    // EXPECT_ rather than ASSERT_: an ASSERT_ returns without a value, which does not compile in a
    // function returning Bytes.
    EXPECT_EQ(AParcel_marshal(parcel, out.data(), 0, out.size()), STATUS_OK);
    return out;
}

// The negative value shows two encodings: alone, kB is sign-extended to the word 0xfffffffe;
// inside a vector it is the single byte 0xfe.
enum class Kind : int8_t { kA = 3, kB = -2 };
// Four different bytes, so a wrong byte order cannot go unnoticed.
enum class WideKind : int32_t { kX = 0x01020304 };

// Writes `value`, compares the bytes, reads it back and compares the value.
template <typename T>
std::function<void()> row(T value, Bytes expected) {
    // Captured by copy, because the check runs after row() has returned and its parameters are
    // gone.
    return [value, expected] {
        ScopedAParcel parcel(AParcel_create());
        ASSERT_EQ(AParcel_writeData(parcel.get(), value), STATUS_OK);
        EXPECT_EQ(contents(parcel.get()), expected);
        ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 0), STATUS_OK);
        T back{};
        ASSERT_EQ(AParcel_readData(parcel.get(), &back), STATUS_OK);
        EXPECT_TRUE(back == value);
        // Equal only if the read also consumed the padding: the byte array {9, 8, 7} takes a count
        // word, three bytes and one zero, so both are 8.
        EXPECT_EQ(AParcel_getDataPosition(parcel.get()), AParcel_getDataSize(parcel.get()));
    };
}

struct WireCase {
    const char* name;
    // Erases T, so that rows of different types fit in one array.
    std::function<void()> check;
};

TEST(ParcelWireTest, EachKindHasItsBytes) {
    const Sample nested{7, "a", {}, Inner{1, 2}};
    // A record's size word counts itself: 4 for the size, 4 for the 7, 8 for "a", 4 for the empty
    // third member, 4 for the word 1 that marks Inner as present, and 12 for Inner make 36.
    // Inner's 12 is its own size word plus two ints.
    const Bytes nestedBytes =
        cat({le32(36), le32(7), wireString("a"), le32(0), le32(1), le32(12), le32(1), le32(2)});
    // Absence depends on the kind: null strings, arrays and binders are the word 0xffffffff, an
    // absent record is 0 and a present one is 1 followed by its body. Fixed arrays carry a count
    // too, so byte[6] is 6, six bytes and two zeros of padding.
    const WireCase cases[] = {
        {"byte -1", row<int8_t>(-1, le32(0xffffffff))},
        {"bool true", row<bool>(true, le32(1))},
        {"char", row<char16_t>(u'\u00e9', le32(0xe9))},
        {"int64 1<<40", row<int64_t>(int64_t{1} << 40, le64(uint64_t{1} << 40))},
        {"double", row<double>(1.0, le64(0x3ff0000000000000ull))},
        {"float", row<float>(1.0f, le32(0x3f800000))},
        {"byte enum", row(Kind::kB, le32(0xfffffffe))},
        {"int enum", row(WideKind::kX, le32(0x01020304))},
        {"empty string", row<std::string>("", cat({le32(0), {0, 0, 0, 0}}))},
        {"e acute", row<std::string>("\xc3\xa9", wireString("\xc3\xa9"))},
        {"surrogate pair", row<std::string>("\xf0\x9f\x98\x80", wireString("\xf0\x9f\x98\x80"))},
        {"ascii", row<std::string>("abc", wireString("abc"))},
        {"null string", row<std::optional<std::string>>(std::nullopt, le32(0xffffffff))},
        {"null long array",
         row<std::optional<std::vector<int64_t>>>(std::nullopt, le32(0xffffffff))},
        {"empty int array", row<std::vector<int32_t>>({}, le32(0))},
        {"int array",
         row<std::vector<int32_t>>({-1, 2}, cat({le32(2), le32(0xffffffff), le32(2)}))},
        {"long array", row<std::vector<int64_t>>({5}, cat({le32(1), le64(5)}))},
        {"byte array", row<std::vector<uint8_t>>({9, 8, 7}, cat({le32(3), {9, 8, 7, 0}}))},
        {"byte enum array",
         row<std::vector<Kind>>({Kind::kA, Kind::kB}, cat({le32(2), {3, 0xfe, 0, 0}}))},
        {"byte[6]",
         row<std::array<uint8_t, 6>>({1, 2, 3, 4, 5, 6}, cat({le32(6), {1, 2, 3, 4, 5, 6, 0, 0}}))},
        {"null binder", row<ndk::SpAIBinder>(ndk::SpAIBinder(), le32(0xffffffff))},
        {"nested records", row<Sample>(nested, cat({le32(1), nestedBytes}))},
        {"absent record", row<std::optional<Inner>>(std::nullopt, le32(0))},
        {"record array", row<std::vector<Inner>>(
                             {Inner{5, 6}}, cat({le32(1), le32(1), le32(12), le32(5), le32(6)}))},
        {"nullable record array [present, absent]",
         row<std::optional<std::vector<std::optional<Inner>>>>(
             std::vector<std::optional<Inner>>{Inner{3, 4}, std::nullopt},
             cat({le32(2), le32(1), le32(12), le32(3), le32(4), le32(0)}))},
    };
    for (const WireCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed ASSERT_ in the check returns from that lambda alone, so the remaining cases
        // still run.
        c.check();
    }
}

TEST(ParcelWireTest, StatusHeaderForms) {
    // The header grows with the kind of status: success is one zero word, an exception adds its
    // message, and a service-specific error puts its own code (2 here) after the message.
    struct Case {
        const char* name;
        AStatus* status;
        Bytes expected;
    } cases[] = {
        {"ok", AStatus_newOk(), le32(0)},
        {"exception", AStatus_fromExceptionCodeWithMessage(EX_ILLEGAL_STATE, "x"),
         cat({le32(uint32_t(EX_ILLEGAL_STATE)), wireString("x")})},
        {"service-specific", AStatus_fromServiceSpecificErrorWithMessage(2, "no"),
         cat({le32(uint32_t(EX_SERVICE_SPECIFIC)), wireString("no"), le32(2)})},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedAParcel parcel(AParcel_create());
        // Takes ownership of the raw status from the table and deletes it at the end of this turn.
        ndk::ScopedAStatus status(c.status);
        ASSERT_EQ(AParcel_writeStatusHeader(parcel.get(), status.get()), STATUS_OK);
        EXPECT_EQ(contents(parcel.get()), c.expected);
        AParcel_setDataPosition(parcel.get(), 0);
        ndk::ScopedAStatus back;
        ASSERT_EQ(AParcel_readStatusHeader(parcel.get(), back.getR()), STATUS_OK);
        EXPECT_EQ(back.getDescription(), status.getDescription());
    }
    // A transport status is not written: the writer answers it.
    ScopedAParcel parcel(AParcel_create());
    ndk::ScopedAStatus failed = ndk::ScopedAStatus::fromStatus(STATUS_BAD_VALUE);
    EXPECT_EQ(AParcel_writeStatusHeader(parcel.get(), failed.get()), STATUS_BAD_VALUE);
    // Still empty: the refusal comes before even the exception code is written.
    EXPECT_EQ(AParcel_getDataSize(parcel.get()), 0);
}

TEST(ParcelWireTest, BinderCarriesIndexStabilityAndDescriptor) {
    std::shared_ptr<aidl::binder_ndk::test::TestNdkService> service =
        ndk::SharedRefBase::make<aidl::binder_ndk::test::TestNdkService>();
    ndk::SpAIBinder binder = service->asBinder();
    ScopedAParcel parcel(AParcel_create());
    ASSERT_EQ(AParcel_writeStrongBinder(parcel.get(), nullptr), STATUS_OK);
    ASSERT_EQ(AParcel_writeStrongBinder(parcel.get(), binder.get()), STATUS_OK);
    // The null binder is the first word alone; the service follows with index 0, stability 1 and
    // its descriptor.
    Bytes expected =
        cat({le32(0xffffffff), le32(0), le32(1), wireString("binder_ndk.test.ITestNdk")});
    EXPECT_EQ(binder_ndk::testing::parcelBytes(parcel.get()), expected);
    // Parcels holding binders do not marshal.
    Bytes copy(expected.size());
    EXPECT_EQ(AParcel_marshal(parcel.get(), copy.data(), 0, copy.size()), STATUS_INVALID_OPERATION);
    AParcel_setDataPosition(parcel.get(), 0);
    // Starts as a non-null dummy, so the check for nullptr proves that the read stored a result.
    AIBinder* back = reinterpret_cast<AIBinder*>(1);
    ASSERT_EQ(AParcel_readStrongBinder(parcel.get(), &back), STATUS_OK);
    EXPECT_EQ(back, nullptr);
    ASSERT_EQ(AParcel_readStrongBinder(parcel.get(), &back), STATUS_OK);
    EXPECT_EQ(back, binder.get());
    // The read hands out a strong reference, and no SpAIBinder holds it here.
    AIBinder_decStrong(back);
    EXPECT_EQ(AParcel_getDataPosition(parcel.get()), static_cast<int32_t>(expected.size()));
}

TEST(ParcelWireTest, UnmarshalledBytesReadBack) {
    const Bytes bytes = cat({le32(42), wireString("hi"), le64(7)});
    ScopedAParcel parcel(AParcel_create());
    ASSERT_EQ(AParcel_unmarshal(parcel.get(), bytes.data(), bytes.size()), STATUS_OK);
    AParcel_setDataPosition(parcel.get(), 0);
    int32_t a;
    std::string s;
    int64_t b;
    // The bytes carry no type tags, so the reads must follow the order in which they were put
    // together: int, string, long.
    ASSERT_EQ(AParcel_readData(parcel.get(), &a), STATUS_OK);
    ASSERT_EQ(AParcel_readData(parcel.get(), &s), STATUS_OK);
    ASSERT_EQ(AParcel_readData(parcel.get(), &b), STATUS_OK);
    EXPECT_EQ(a, 42);
    EXPECT_EQ(s, "hi");
    EXPECT_EQ(b, 7);
}

}  // namespace
