// The edge cases of the stable-interface conventions on the assisted-GNSS
// interfaces, in one process: record framing, argument refusals at the stub,
// the default-implementation fallback, the version and hash caches,
// fromBinder, binder identity and stability, and failure statuses.

#include <gtest/gtest.h>
#include <unistd.h>

#include "agnss_testing.h"
#include "binder_ndk/testing/TransactionRecorder.h"
#include "gnss_mocks.h"

namespace gnss_test {
namespace {

using testing::_;
using testing::StrictMock;

// Turns literal bytes into a parcel ready for reading. The position goes back to 0 because the
// readers under test start at the current position and must see the first byte. An empty vector is
// not copied, since its data pointer may be null; the parcel then simply stays empty.
ScopedAParcel parcelOf(const Bytes& bytes) {
    ScopedAParcel p(AParcel_create());
    if (!bytes.empty()) AParcel_unmarshal(p.get(), bytes.data(), bytes.size());
    AParcel_setDataPosition(p.get(), 0);
    return p;
}

Bytes bytesOf(const AParcel* p) { return binder_ndk::testing::parcelBytes(p); }

// ------------------------------------------------------------------ framing

struct FramingRow {
    const char* name;
    // Picks the record type that reads the bytes: WlxAGnssStatusIpV6 when true, WlxAGnssStatusIpV4
    // when false.
    bool v6;
    Bytes bytes;
    binder_status_t status;
    std::string record;  // the record read (from a default one) when the status is OK
    int32_t end;         // the position after the read
};

void PrintTo(const FramingRow& row, std::ostream* os) { *os << row.name; }

class RecordFramingTest : public testing::TestWithParam<FramingRow> {};

// Reads one record from position 0 into a freshly constructed struct, so a field that the bytes do
// not reach shows its default value in the text.
TEST_P(RecordFramingTest, ReadsOrRefuses) {
    const FramingRow& row = GetParam();
    ScopedAParcel p = parcelOf(row.bytes);
    std::string record;
    binder_status_t status;
    if (row.v6) {
        WlxAGnssStatusIpV6 s;
        status = s.readFromParcel(p.get());
        record = text(s);
    } else {
        WlxAGnssStatusIpV4 s;
        status = s.readFromParcel(p.get());
        record = text(s);
    }
    EXPECT_EQ(status, row.status);
    // After a refusal only the status counts. The record may be half read and the position is left
    // open, which is why the refusal rows carry "" and 0 as placeholders.
    if (row.status == STATUS_OK) {
        EXPECT_EQ(record, row.record);
        EXPECT_EQ(AParcel_getDataPosition(p.get()), row.end);
    }
}

// The body of a full V6 record without its size word: three fields, the address count 2, the two
// address bytes padded to a whole word, and the last field. That is 24 bytes, so the row that uses
// it declares 28, the size word included.
const Bytes kV6Fields = cat({le32(1), le32(2), le32(3), le32(2), {0xfe, 0x80, 0, 0}, le32(5)});

// The size word counts itself, so 0 and 3 are too small and 4 is a record without fields: the read
// stops at 4 and both nines stay unread. Size 8 ends after the first field, giving -7 and four
// defaults. Size 32 covers the 24 bytes of a known V4 record plus two unknown words, 66 and 77,
// which are skipped to reach position 32. In the V6 rows a count of 0 is a valid empty address, -1
// is an absent one and is refused, and 1000 is refused because the data cannot hold it.
INSTANTIATE_TEST_SUITE_P(
    Rows, RecordFramingTest,
    testing::Values(FramingRow{"size0", false, cat({le32(0), le32(1)}), STATUS_BAD_VALUE, "", 0},
                    FramingRow{"size3", false, cat({le32(3), le32(1)}), STATUS_BAD_VALUE, "", 0},
                    FramingRow{"size4_defaults", false, cat({le32(4), le32(9), le32(9)}), STATUS_OK,
                               "V4{0,0,0,0,0}", 4},
                    FramingRow{"cut_after_first_field", false, cat({le32(8), le32(-7), le32(9)}),
                               STATUS_OK, "V4{-7,0,0,0,0}", 8},
                    FramingRow{"extra_tail_skipped", false,
                               cat({le32(32), le32(1), le32(2), le32(3), le32(4), le32(5), le32(66),
                                    le32(77), le32(0x55)}),
                               STATUS_OK, "V4{1,2,3,4,5}", 32},
                    FramingRow{"short_data", false, cat({le32(24), le32(1)}),
                               STATUS_NOT_ENOUGH_DATA, "", 0},
                    FramingRow{"v6_full", true, cat({le32(28), kV6Fields}), STATUS_OK,
                               "V6{1,2,3,[254.128],5}", 28},
                    FramingRow{"v6_empty_address", true,
                               cat({le32(24), le32(1), le32(2), le32(3), le32(0), le32(5)}),
                               STATUS_OK, "V6{1,2,3,[],5}", 24},
                    FramingRow{"v6_absent_address_refused", true,
                               cat({le32(24), le32(1), le32(2), le32(3), le32(-1), le32(5)}),
                               STATUS_UNEXPECTED_NULL, "", 0},
                    FramingRow{"v6_count_beyond_data", true,
                               cat({le32(24), le32(1), le32(2), le32(3), le32(1000), le32(5)}),
                               STATUS_BAD_VALUE, "", 0}),
    [](const testing::TestParamInfo<FramingRow>& info) { return std::string(info.param.name); });

// The record starts at 4, so its end would be 4 + 2147483647, one past what an int32_t can hold by
// a margin of 4. Starting at 0 the sum would still fit, and this row would not reach the overflow
// case; the leading word is there only to shift the start.
TEST(RecordFrameTest, OverflowingSizeIsRefused) {
    ScopedAParcel p = parcelOf(cat({le32(0), le32(0x7fffffff), le32(1)}));
    AParcel_setDataPosition(p.get(), 4);
    WlxAGnssStatusIpV4 s;
    EXPECT_EQ(s.readFromParcel(p.get()), STATUS_BAD_VALUE);
}

// Size 12 covers the size word and two fields, so the record ends at offset 12 and 0x55 already
// belongs to the next value. The reader must stop there instead of taking 0x55 as the third field.
TEST(RecordFrameTest, NextValueReadsAfterTheTailAndShortRecordsKeepOtherFields) {
    ScopedAParcel p = parcelOf(cat({le32(12), le32(1), le32(2), le32(0x55)}));
    WlxAGnssStatusIpV4 s;
    s.byteField3 = 33;  // read in place: a short record leaves it
    s.ipV4Addr = 44;
    ASSERT_EQ(s.readFromParcel(p.get()), STATUS_OK);
    EXPECT_EQ(text(s), "V4{1,2,33,44,0}");
    int32_t next = 0;
    // Succeeds only if the record read left the position exactly at its declared end, 12.
    ASSERT_EQ(AParcel_readInt32(p.get(), &next), STATUS_OK);
    EXPECT_EQ(next, 0x55);
}

// Each field takes a whole word, even the byte fields, so a default V4 record is 4 + 5 * 4 = 24
// bytes. A default V6 record has the same bytes, with the address count in the fourth field's
// place.
TEST(RecordFrameTest, DefaultsAreWrittenWithTheirSizeWords) {
    ScopedAParcel v4(AParcel_create());
    ASSERT_EQ(WlxAGnssStatusIpV4{}.writeToParcel(v4.get()), STATUS_OK);
    EXPECT_EQ(bytesOf(v4.get()), cat({le32(24), le32(0), le32(0), le32(0), le32(0), le32(0)}));
    ScopedAParcel v6(AParcel_create());
    ASSERT_EQ(WlxAGnssStatusIpV6{}.writeToParcel(v6.get()), STATUS_OK);
    // An empty address: count 0, not an absent array.
    EXPECT_EQ(bytesOf(v6.get()), cat({le32(24), le32(0), le32(0), le32(0), le32(0), le32(0)}));
    // A record after other data: the size counts from its own start.
    ScopedAParcel after(AParcel_create());
    // Puts the record at offset 4, so that a size computed from the start of the parcel would come
    // out as 36 instead of 32.
    AParcel_writeInt32(after.get(), 7);
    // Five address bytes are padded to eight. The size is therefore 4 for itself, 12 for three
    // fields, 4 for the count, 8 for the address and 4 for the last field, 32 in all.
    WlxAGnssStatusIpV6 s{1, 2, 3, {9, 8, 7, 6, 5}, 4};
    ASSERT_EQ(s.writeToParcel(after.get()), STATUS_OK);
    EXPECT_EQ(bytesOf(after.get()), cat({le32(7),
                                         le32(32),
                                         le32(1),
                                         le32(2),
                                         le32(3),
                                         le32(5),
                                         {9, 8, 7, 6, 5, 0, 0, 0},
                                         le32(4)}));
}

// ------------------------------------------------------------------ stub refusals

struct RefusalRow {
    const char* name;
    // Sends the request to the callback stub when true, to the IWlxAGnss stub when false; the same
    // code means a different method on each.
    bool callbackInterface;
    transaction_code_t code;
    Bytes request;
    binder_status_t status;  // of the dispatch
    bool called;             // whether the implementation ran
};

void PrintTo(const RefusalRow& row, std::ostream* os) { *os << row.name; }

class StubArgumentTest : public testing::TestWithParam<RefusalRow> {};

// Sends each request raw to a real stub with a mock behind it. The table also holds requests that
// look odd but must be accepted, so the row says whether the implementation is expected to run.
TEST_P(StubArgumentTest, RefusesBeforeTheImplementationRuns) {
    const RefusalRow& row = GetParam();
    auto gnss = SharedRefBase::make<StrictMock<mock::MockWlxAGnss>>();
    auto callback = SharedRefBase::make<StrictMock<mock::MockWlxAGnssCallback>>();
    // Strict mocks: a call without an expectation fails the test.
    if (row.called && row.callbackInterface) {
        // The accepted callback rows all use code 1, so this one expectation covers them. An
        // accepted row with another code needs an expectation for its own method.
        EXPECT_CALL(*callback, locAidlAgnssStatusIpV4Cb(_)).WillOnce([](auto&) {
            return ScopedAStatus::ok();
        });
    } else if (row.called) {
        // Likewise the accepted IWlxAGnss rows all use code 3, which is dataConnOpenExt.
        EXPECT_CALL(*gnss, dataConnOpenExt(_, _, _, _)).WillOnce([](auto&, auto, auto, bool* r) {
            *r = true;
            return ScopedAStatus::ok();
        });
    }
    SpAIBinder binder = row.callbackInterface ? callback->asBinder() : gnss->asBinder();
    Bytes reply;
    EXPECT_EQ(rawCall(binder, row.code, row.request, &reply), row.status);
    if (row.status != STATUS_OK) {
        EXPECT_TRUE(reply.empty());  // nothing written
    }
}

// A record argument is a presence word followed by the sized record: 0 means null and is refused,
// while another nonzero value such as 2 counts as present. The size word 24 matches itself plus
// the 20 zero bytes; 3 is below the minimum of 4. A string of length -1 is null and refused, but
// an empty string is a value and passes. The short request ends after the string, before the two
// enum words. Extra data after the last argument, here 42, does not fail the call. Codes 5 and 3
// lie one past the last method of their interfaces.
INSTANTIATE_TEST_SUITE_P(
    Rows, StubArgumentTest,
    testing::Values(
        RefusalRow{"record_marker0", true, 1, cat({le32(0), le32(24), Bytes(20, 0)}),
                   STATUS_UNEXPECTED_NULL, false},
        RefusalRow{"record_marker2_present", true, 1, cat({le32(2), le32(24), Bytes(20, 0)}),
                   STATUS_OK, true},
        RefusalRow{"record_bad_size", true, 1, cat({le32(1), le32(3), Bytes(20, 0)}),
                   STATUS_BAD_VALUE, false},
        RefusalRow{"null_string", false, 3, cat({le32(-1), le32(1), le32(1)}),
                   STATUS_UNEXPECTED_NULL, false},
        RefusalRow{"empty_string", false, 3, cat({wireString(""), le32(1), le32(1)}), STATUS_OK,
                   true},
        RefusalRow{"short_request", false, 3, wireString("apn"), STATUS_NOT_ENOUGH_DATA, false},
        RefusalRow{"trailing_data_ignored", false, 3,
                   cat({wireString("apn"), le32(1), le32(1), le32(42)}), STATUS_OK, true},
        RefusalRow{"unknown_code", false, 5, le32(1), STATUS_UNKNOWN_TRANSACTION, false},
        RefusalRow{"unknown_code_callback", true, 3, {}, STATUS_UNKNOWN_TRANSACTION, false}),
    [](const testing::TestParamInfo<RefusalRow>& info) { return std::string(info.param.name); });

// The strict mock expects nothing but setCallbackExt, so the version and hash must come from the
// stub's base class without touching a mocked method.
TEST(AGnssStubTest, NullCallbackArrivesEmptyAndMetaMethodsAnswerWithoutTheImplementation) {
    auto gnss = SharedRefBase::make<StrictMock<mock::MockWlxAGnss>>();
    EXPECT_CALL(*gnss, setCallbackExt(testing::IsNull())).WillOnce([](auto&) {
        return ScopedAStatus::ok();
    });
    // The proxy is constructed directly because fromBinder would return the local object itself,
    // and the null callback would then skip the parcel it is meant to travel through.
    auto proxy = SharedRefBase::make<BpWlxAGnss>(gnss->asBinder());
    EXPECT_TRUE(proxy->setCallbackExt(nullptr).isOk());

    int32_t version = 0;
    std::string hash;
    ASSERT_TRUE(gnss->getInterfaceVersion(&version).isOk());
    ASSERT_TRUE(gnss->getInterfaceHash(&hash).isOk());
    EXPECT_EQ(version, 5);
    EXPECT_EQ(hash, kHash);
}

// ------------------------------------------------------------------ failures

TEST(AGnssStatusTest, ErrorStatusesComeBackAndNoResultIsRead) {
    auto gnss = SharedRefBase::make<mock::MockWlxAGnss>();
    EXPECT_CALL(*gnss, dataConnClosedExt(_, _)).WillOnce([](auto, bool* r) {
        *r = false;  // not sent: the status fails
        return ScopedAStatus::fromServiceSpecificErrorWithMessage(7, "no data connection");
    });
    EXPECT_CALL(*gnss, dataConnFailedExt(_, _)).WillOnce([](auto, bool*) {
        return ScopedAStatus::fromExceptionCodeWithMessage(EX_ILLEGAL_STATE, "not started");
    });
    // A status made by fromStatus is a transport result, unlike the two above, which travel to the
    // caller inside the reply.
    EXPECT_CALL(*gnss, dataConnOpenExt(_, _, _, _)).WillOnce([](auto&, auto, auto, bool*) {
        return ScopedAStatus::fromStatus(STATUS_BAD_VALUE);
    });
    auto proxy = SharedRefBase::make<BpWlxAGnss>(gnss->asBinder());

    // Starts as true so that a write by the proxy would show: the first implementation sets its
    // own result to false, and the caller must still see true after every failed call.
    bool result = true;
    ScopedAStatus specific = proxy->dataConnClosedExt(WlxAGnssType::SUPL, &result);
    EXPECT_EQ(specific.getExceptionCode(), EX_SERVICE_SPECIFIC);
    EXPECT_EQ(specific.getServiceSpecificError(), 7);
    EXPECT_STREQ(specific.getMessage(), "no data connection");
    EXPECT_TRUE(result);

    ScopedAStatus exception = proxy->dataConnFailedExt(WlxAGnssType::SUPL, &result);
    // The number is the exception code, EX_ILLEGAL_STATE being -5; the message text follows in
    // quotes.
    EXPECT_EQ(exception.getDescription(), "Status(-5, EX_ILLEGAL_STATE): 'not started'");
    EXPECT_TRUE(result);

    // A transport status from the implementation fails the dispatch itself.
    ScopedAStatus transport =
        proxy->dataConnOpenExt("apn", WlxApnType::IPV4, WlxAGnssType::SUPL, &result);
    EXPECT_EQ(transport.getExceptionCode(), EX_TRANSACTION_FAILED);
    EXPECT_EQ(transport.getStatus(), STATUS_BAD_VALUE);
    EXPECT_TRUE(result);
}

// Takes the reply apart step by step: the transaction itself fails, it succeeds with an empty
// reply so that the status header cannot be read, or the header says OK but the boolean after it
// is missing. The proxy reports each as EX_TRANSACTION_FAILED with the transport status of the
// step that failed.
TEST(AGnssStatusTest, ReplyErrorsBecomeTheCallsStatus) {
    struct Row {
        FakePeer::Answer answer;
        binder_status_t status;
    };
    std::vector<Row> rows = {
        {[](auto, auto, AParcel*) { return STATUS_DEAD_OBJECT; }, STATUS_DEAD_OBJECT},
        {[](auto, auto, AParcel*) { return STATUS_OK; }, STATUS_NOT_ENOUGH_DATA},  // no header
        {FakePeer::okWith({}), STATUS_NOT_ENOUGH_DATA},                            // no boolean
    };
    for (const Row& row : rows) {
        FakePeer peer(IWlxAGnss::descriptor, row.answer);
        auto proxy = IWlxAGnss::fromBinder(peer.binder());
        bool result = true;
        ScopedAStatus status = proxy->dataConnClosedExt(WlxAGnssType::ANY, &result);
        EXPECT_EQ(status.getExceptionCode(), EX_TRANSACTION_FAILED);
        EXPECT_EQ(status.getStatus(), row.status);
    }
}

// ------------------------------------------------------------------ fallback

FakePeer::Answer unknownTransaction() {
    return [](transaction_code_t, const AParcel*, AParcel*) { return STATUS_UNKNOWN_TRANSACTION; };
}

TEST(AGnssFallbackTest, WithoutDefaultTheCallFailsWithUnknownTransaction) {
    // No test installs a default for the callback interface.
    FakePeer peer(IWlxAGnssCallback::descriptor, unknownTransaction());
    auto proxy = IWlxAGnssCallback::fromBinder(peer.binder());
    // A precondition of the test: the default is shared by the whole process, so one installed
    // elsewhere would answer the calls below.
    ASSERT_EQ(IWlxAGnssCallback::getDefaultImpl(), nullptr);
    ScopedAStatus status = proxy->locAidlAgnssStatusIpV4Cb(WlxAGnssStatusIpV4{});
    EXPECT_EQ(status.getStatus(), STATUS_UNKNOWN_TRANSACTION);
    // Starts at 9, a value no answer here gives, to show that the failed call leaves the output
    // alone.
    int32_t version = 9;
    EXPECT_EQ(proxy->getInterfaceVersion(&version).getStatus(), STATUS_UNKNOWN_TRANSACTION);
    EXPECT_EQ(version, 9);
}

// The peer rejects every code, so each answer below comes from the default. The default belongs to
// the process and one stays installed after this test; a later test whose IWlxAGnss peer answers
// STATUS_UNKNOWN_TRANSACTION will get the default's answer instead of that error.
TEST(AGnssFallbackTest, DefaultImplementationAnswersAndIsNeverCached) {
    FakePeer peer(IWlxAGnss::descriptor, unknownTransaction());
    auto proxy = IWlxAGnss::fromBinder(peer.binder());
    auto standard = SharedRefBase::make<IWlxAGnssDefault>();
    EXPECT_FALSE(IWlxAGnss::setDefaultImpl(nullptr));
    ASSERT_TRUE(IWlxAGnss::setDefaultImpl(standard));
    EXPECT_FALSE(IWlxAGnss::setDefaultImpl(nullptr));  // keeps the installed one
    EXPECT_EQ(IWlxAGnss::getDefaultImpl(), standard);

    // The standard default answers ordinary methods with STATUS_UNKNOWN_TRANSACTION too, so the
    // caller sees the same error as without a default. Its version and hash methods succeed, with
    // 0 and an empty string.
    bool result = true;
    EXPECT_EQ(
        proxy->dataConnOpenExt("apn", WlxApnType::IPV4, WlxAGnssType::SUPL, &result).getStatus(),
        STATUS_UNKNOWN_TRANSACTION);
    EXPECT_EQ(proxy->setCallbackExt(nullptr).getStatus(), STATUS_UNKNOWN_TRANSACTION);
    int32_t version = 9;
    std::string hash = "x";
    EXPECT_TRUE(proxy->getInterfaceVersion(&version).isOk());
    EXPECT_TRUE(proxy->getInterfaceHash(&hash).isOk());
    EXPECT_EQ(version, 0);
    EXPECT_EQ(hash, "");
    EXPECT_TRUE(proxy->getInterfaceVersion(&version).isOk());
    EXPECT_TRUE(proxy->getInterfaceHash(&hash).isOk());
    // Both version calls reached the peer. Had the default's 0 been cached, the second would have
    // been answered locally and the count would be 1; the same holds for the hash.
    EXPECT_EQ(peer.calls(IWlxAGnss::TRANSACTION_getInterfaceVersion), 2);
    EXPECT_EQ(peer.calls(IWlxAGnss::TRANSACTION_getInterfaceHash), 2);
    // A default implementation is a plain local object with no binder of its own.
    EXPECT_EQ(standard->asBinder().get(), nullptr);
    EXPECT_FALSE(standard->isRemote());

    // A default of the client's own answers with the proxy's arguments. (It
    // stays installed until the process ends, so it is no mock.)
    auto own = SharedRefBase::make<RecordingAGnss>();
    // Unlike null, another implementation is accepted while one is installed, and replaces it.
    ASSERT_TRUE(IWlxAGnss::setDefaultImpl(own));
    result = false;
    EXPECT_TRUE(
        proxy->dataConnOpenExt("internet", WlxApnType::IPV6, WlxAGnssType::SUPL, &result).isOk());
    // The enums are logged as numbers: IPV6 is 2 and SUPL is 1. SUPL is also what makes
    // RecordingAGnss answer true.
    EXPECT_THAT(own->calls(), testing::ElementsAre("dataConnOpenExt(internet,2,1)"));
    EXPECT_TRUE(result);
}

// ------------------------------------------------------------------ version and hash

TEST(AGnssMetaTest, PeerAnswersAreCachedAfterTheFirstSuccess) {
    auto gnss = SharedRefBase::make<RecordingAGnss>();
    // Built directly on the local binder so that the calls become transactions the recorder can
    // count; fromBinder would hand back gnss itself.
    auto proxy = SharedRefBase::make<BpWlxAGnss>(gnss->asBinder());
    binder_ndk::testing::TransactionRecorder recorder;
    int32_t version = 0;
    std::string hash;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(proxy->getInterfaceVersion(&version).isOk());
        ASSERT_TRUE(proxy->getInterfaceHash(&hash).isOk());
        EXPECT_EQ(version, 5);
        EXPECT_EQ(hash, kHash);
    }
    // Six calls, but one transaction for the version and one for the hash: the two caches are
    // separate, and rounds two and three are answered from them.
    EXPECT_EQ(recorder.count(), 2u);
}

// The proxy may keep only a real answer. A failed call stores nothing, and -1 or "-1" is handed to
// the caller as a success but still counts as not yet known, so the next call asks the peer again.
TEST(AGnssMetaTest, FailedAndUnsetAnswersAreAskedAgain) {
    struct Row {
        const char* name;
        FakePeer::Answer answer;
        bool ok;
    };
    std::vector<Row> rows = {
        {"transport_error", [](auto, auto, AParcel*) { return STATUS_FAILED_TRANSACTION; }, false},
        {"no_value", FakePeer::okWith({}), false},
        {"minus_one",
         [](transaction_code_t code, const AParcel* in, AParcel* out) {
             // The reply's type depends on the code: the hash is read as a string, the version as
             // an int.
             Bytes value =
                 code == IWlxAGnss::TRANSACTION_getInterfaceHash ? wireString("-1") : le32(-1);
             return FakePeer::okWith(value)(code, in, out);
         },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakePeer peer(IWlxAGnss::descriptor, row.answer);
        auto proxy = IWlxAGnss::fromBinder(peer.binder());
        for (int i = 0; i < 2; ++i) {
            // Set anew in each round, so that a failed second call is also seen to leave both
            // outputs untouched.
            int32_t version = 7;
            std::string hash = "kept";
            EXPECT_EQ(proxy->getInterfaceVersion(&version).isOk(), row.ok);
            EXPECT_EQ(proxy->getInterfaceHash(&hash).isOk(), row.ok);
            EXPECT_EQ(version, row.ok ? -1 : 7);
            EXPECT_EQ(hash, row.ok ? "-1" : "kept");
        }
        // Two rounds, two requests for each code: nothing was served from a cache.
        EXPECT_EQ(peer.calls(IWlxAGnss::TRANSACTION_getInterfaceVersion), 2);
        EXPECT_EQ(peer.calls(IWlxAGnss::TRANSACTION_getInterfaceHash), 2);
    }
}

// ------------------------------------------------------------------ binders

TEST(AGnssBinderTest, FromBinderGivesTheObjectAProxyOrNothing) {
    auto gnss = SharedRefBase::make<RecordingAGnss>();
    auto callback = SharedRefBase::make<RecordingCallback>();
    FakePeer same(IWlxAGnss::descriptor, unknownTransaction());
    // Differs from the peer above in its descriptor alone, so the descriptor must be what decides
    // between a proxy and null.
    FakePeer other("vendor.wlx.gnss.IWlxAGnssOther", unknownTransaction());

    EXPECT_EQ(IWlxAGnss::fromBinder(gnss->asBinder()), gnss);
    std::shared_ptr<IWlxAGnss> proxy = IWlxAGnss::fromBinder(same.binder());
    ASSERT_NE(proxy, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<BpWlxAGnss>(proxy), nullptr);
    EXPECT_EQ(proxy->asBinder(), same.binder());
    EXPECT_EQ(IWlxAGnss::fromBinder(other.binder()), nullptr);
    EXPECT_EQ(IWlxAGnss::fromBinder(callback->asBinder()), nullptr);
    EXPECT_EQ(IWlxAGnss::fromBinder(SpAIBinder()), nullptr);
    EXPECT_EQ(IWlxAGnssCallback::fromBinder(callback->asBinder()), callback);
}

// The implementation hands out the same binder for as long as someone holds it, and the binder in
// turn holds the implementation.
TEST(AGnssBinderTest, OneVintfBinderPerImplementationWhileItLives) {
    auto gnss = SharedRefBase::make<RecordingAGnss>();
    SpAIBinder first = gnss->asBinder();
    EXPECT_EQ(gnss->asBinder(), first);
    EXPECT_TRUE(binder_ndk::testing::isVintfStable(first.get()));
    EXPECT_FALSE(gnss->isRemote());
    EXPECT_FALSE(AIBinder_isRemote(first.get()));
    EXPECT_EQ(gnss.use_count(), 2);  // the binder keeps its implementation
    // Drops the last reference to the binder, which releases its hold on gnss and brings the count
    // back from 2 to 1.
    first.set(nullptr);
    EXPECT_EQ(gnss.use_count(), 1);
    // The first binder is gone by now, so this asks for a new one, which must carry the VINTF mark
    // as well.
    EXPECT_TRUE(binder_ndk::testing::isVintfStable(gnss->asBinder().get()));

    auto callback = SharedRefBase::make<RecordingCallback>();
    EXPECT_TRUE(binder_ndk::testing::isVintfStable(callback->asBinder().get()));
}

// Writes recognizable text from both hooks, so that a test can tell from the output which hook ran
// and with which arguments.
class DumpingAGnss : public RecordingAGnss {
  public:
    binder_status_t dump(int fd, const char** args, uint32_t numArgs) override {
        std::string text = "agnss";
        for (uint32_t i = 0; i < numArgs; ++i) text += std::string(" ") + args[i];
        // A partial write counts as a failure, so STATUS_OK means that the whole text went out.
        return write(fd, text.data(), text.size()) == ssize_t(text.size()) ? STATUS_OK
                                                                           : STATUS_UNKNOWN_ERROR;
    }
    binder_status_t handleShellCommand(int, int out, int, const char**, uint32_t) override {
        return write(out, "sh", 2) == 2 ? STATUS_OK : STATUS_UNKNOWN_ERROR;
    }
};

// Reads until end of file or an error. On a pipe the end comes only once every write end is
// closed, so the caller must close its own first or this blocks.
std::string readAll(int fd) {
    std::string text;
    char buffer[64];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof(buffer))) > 0) text.append(buffer, size_t(n));
    return text;
}

// Both hooks write into one pipe before anything is read. That works because the ten bytes fit in
// the pipe's buffer; much longer output would block the writer.
TEST(AGnssBinderTest, DumpAndShellHooksReachTheImplementation) {
    auto gnss = SharedRefBase::make<DumpingAGnss>();
    auto proxy = SharedRefBase::make<BpWlxAGnss>(gnss->asBinder());
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const char* args[] = {"-a"};
    EXPECT_EQ(proxy->dump(fds[1], args, 1), STATUS_OK);
    EXPECT_EQ(
        binder_ndk::testing::runShellCommand(gnss->asBinder().get(), -1, fds[1], -1, nullptr, 0),
        STATUS_OK);
    close(fds[1]);
    // The dump's "agnss -a" followed directly by the shell hook's "sh", with no separator between
    // them.
    EXPECT_EQ(readAll(fds[0]), "agnss -ash");
    close(fds[0]);
    // The plain implementation answers 0 and writes nothing.
    auto plain = SharedRefBase::make<RecordingAGnss>();
    // The descriptor -1 would make any write fail, so STATUS_OK fits only a hook that does not
    // write.
    EXPECT_EQ(plain->dump(-1, nullptr, 0), STATUS_OK);
}

}  // namespace
}  // namespace gnss_test
