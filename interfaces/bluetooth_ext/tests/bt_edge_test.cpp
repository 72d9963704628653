// Refusals and edge cases: fixed-size arrays of the wrong length, record
// framing from newer and broken peers, null and empty byte vectors, error
// statuses of two-way and oneway calls, and the fallback to a default
// implementation.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "binder_ndk/testing/TransactionRecorder.h"
#include "bt_testing.h"

namespace bt_test {
namespace {

using binder_ndk::testing::TransactionRecorder;

const Bytes kNullBinder = le32(-1);
const Bytes kAddrWire = wireBytes(counting(6, 0xa0));
const Bytes kTimestamp = cat({le32(20), le64(1), le64(2)});

// One fixed-size array of a method, sent raw with N-1, N and N+1 elements
// between the other arguments written right.
struct ArrayRow {
    const char* name;
    const char* descriptor;
    transaction_code_t code;
    binder_flags_t flags;
    std::vector<Bytes> arguments;  // the arguments in wire order
    size_t array;                  // which of them is the array under test
    size_t length;                 // its fixed length
};

void PrintTo(const ArrayRow& row, std::ostream* os) { *os << row.name; }

std::vector<ArrayRow> ArrayRows() {
    const Bytes three = wireBytes(counting(3)), four = wireBytes(counting(4));
    const Bytes six = wireBytes(counting(6)), eight = wireBytes(counting(8));
    return {
        {"registerForLmpEvents",
         IBluetoothCcc::descriptor,
         1,
         kTwoWay,
         {kNullBinder, {}, wireBytes({1})},
         1,
         6},
        {"unregisterLmpEvents", IBluetoothCcc::descriptor, 2, kTwoWay, {{}}, 0, 6},
        {"startPresenceReport",
         IBluetoothCcc::descriptor,
         3,
         kTwoWay,
         {kNullBinder, {}, le32(1), le32(2), le32(1)},
         1,
         6},
        {"stopPresenceReport", IBluetoothCcc::descriptor, 4, kTwoWay, {{}, le32(1)}, 0, 6},
        {"onEventGenerated",
         IBluetoothCccCallback::descriptor,
         1,
         kTwoWay,
         {le32(1), kTimestamp, {}, le32(0), le32(0), le32('a')},
         2,
         6},
        {"onPresenceReportGenerated",
         IBluetoothCccCallback::descriptor,
         3,
         kTwoWay,
         {{}, le32(1), le32(0)},
         0,
         6},
        {"setBluetoothChannelStatus", IBTChannelAvoidance::descriptor, 1, kOneway, {{}}, 0, 10},
        {"setBluetoothModeBasedTxPowerCap_first",
         IBluetoothSar::descriptor,
         3,
         kOneway,
         {{}, three, six},
         0,
         3},
        {"setBluetoothModeBasedTxPowerCap_second",
         IBluetoothSar::descriptor,
         3,
         kOneway,
         {three, {}, six},
         1,
         3},
        {"setBluetoothModeBasedTxPowerCap_third",
         IBluetoothSar::descriptor,
         3,
         kOneway,
         {three, three, {}},
         2,
         6},
        {"setBluetoothModeBasedTxPowerCapPlusHR_first",
         IBluetoothSar::descriptor,
         4,
         kOneway,
         {{}, four, eight},
         0,
         4},
        {"setBluetoothModeBasedTxPowerCapPlusHR_second",
         IBluetoothSar::descriptor,
         4,
         kOneway,
         {four, {}, eight},
         1,
         4},
        {"setBluetoothModeBasedTxPowerCapPlusHR_third",
         IBluetoothSar::descriptor,
         4,
         kOneway,
         {four, four, {}},
         2,
         8},
    };
}

class BtFixedArrayTest : public testing::TestWithParam<ArrayRow> {};

TEST_P(BtFixedArrayTest, OnlyTheFixedLengthReachesTheImplementation) {
    const ArrayRow& row = GetParam();
    for (size_t length : {row.length - 1, row.length, row.length + 1}) {
        SCOPED_TRACE(length);
        Services services;
        std::vector<Bytes> arguments = row.arguments;
        arguments[row.array] = wireBytes(counting(length, 0x40));
        Bytes body;
        for (const Bytes& a : arguments) body.insert(body.end(), a.begin(), a.end());
        const binder_status_t status =
            rawCall(services.binderOf(row.descriptor), row.code, body, row.flags);
        if (length == row.length) {
            EXPECT_EQ(status, STATUS_OK);
            EXPECT_EQ(services.log.calls().size(), 1u);
        } else {
            EXPECT_EQ(status, STATUS_BAD_VALUE);
            EXPECT_TRUE(services.log.calls().empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Arrays, BtFixedArrayTest, testing::ValuesIn(ArrayRows()),
                         [](const testing::TestParamInfo<ArrayRow>& info) {
                             return std::string(info.param.name);
                         });

TEST(BtFixedArrayTest, PlusHrPayloadDecodedAsCode3FailsAtItsFirstArray) {
    Services services;
    const Bytes plusHr =
        cat({wireBytes(counting(4)), wireBytes(counting(4)), wireBytes(counting(8))});
    EXPECT_EQ(rawCall(services.sar->asBinder(), 4, plusHr, kOneway), STATUS_OK);
    EXPECT_EQ(rawCall(services.sar->asBinder(), 3, plusHr, kOneway), STATUS_BAD_VALUE);
    EXPECT_THAT(services.log.calls(),
                testing::ElementsAre("setBluetoothModeBasedTxPowerCapPlusHR([01:02:03:04],"
                                     "[01:02:03:04],[01:02:03:04:05:06:07:08])"));
}

TEST(BtFixedArrayTest, ProxyAlwaysWritesExactlySixBytes) {
    Services services;
    TransactionRecorder recorder;
    ASSERT_TRUE(services.proxies.ccc->unregisterLmpEvents({}).isOk());
    ASSERT_TRUE(
        services.proxies.ccc->unregisterLmpEvents({0xff, 0xff, 0xff, 0xff, 0xff, 0xff}).isOk());
    auto sent = recorder.transactions();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].body, cat({le32(6), Bytes(8, 0)}));
    EXPECT_EQ(sent[1].body, cat({le32(6), Bytes(6, 0xff), Bytes(2, 0)}));
}

// Records from newer or broken peers.
TEST(BtFramingTest, LongerRecordsFromANewerPeerLeaveTheNextArgumentsReadable) {
    Services services;
    // Timestamp with one more int32 inside its size, then the arguments after it.
    const Bytes event = cat({le32(1), le32(24), le64(7), le64(8), le32(0x5a5a5a5a), kAddrWire,
                             le32(1), le32(2), le32(0x263a)});
    EXPECT_EQ(rawCall(services.cccCallback->asBinder(), 1, event, kTwoWay), STATUS_OK);
    // ConfidenceReportConfig with one more int32 inside its size: the last
    // argument, nothing after it to misread, so the skip shows in the reply.
    const Bytes config =
        cat({kNullBinder, le32(9), le32(1), le32(44), le32(1), le32(2), le32(3), le32(4), le32(5),
             le32(6), le32(7), le32(8), le32(1), le32(0x5a5a5a5a)});
    EXPECT_EQ(rawCall(services.ccc->asBinder(), 5, config, kTwoWay), STATUS_OK);
    EXPECT_THAT(services.log.calls(),
                testing::ElementsAre("onEventGenerated(T{7,8},[a0:a1:a2:a3:a4:a5],1,2,u263a)",
                                     "startConfidenceReport(null,9,C{1,2,3,4,5,6,7,8,true})"));
}

TEST(BtFramingTest, ShorterRecordsLeaveTheMissingFieldsAtTheirDefaults) {
    Services services;
    const Bytes config = cat({kNullBinder, le32(9), le32(1), le32(12), le32(-1), le32(-2)});
    EXPECT_EQ(rawCall(services.ccc->asBinder(), 5, config, kTwoWay), STATUS_OK);
    EXPECT_THAT(services.log.calls(),
                testing::ElementsAre("startConfidenceReport(null,9,C{-1,-2,0,0,0,0,0,0,false})"));
}

TEST(BtFramingTest, SizeWord3AndMarker0AreRefusedBeforeTheImplementation) {
    struct Case {
        const char* name;
        SpAIBinder (*binder)(const Services&);
        transaction_code_t code;
        Bytes body;
        binder_status_t status;
    };
    const Case cases[] = {
        {"config size 3", [](const Services& s) { return s.ccc->asBinder(); }, 5,
         cat({kNullBinder, le32(9), le32(1), le32(3), le32(0)}), STATUS_BAD_VALUE},
        {"timestamp size 3", [](const Services& s) { return s.cccCallback->asBinder(); }, 1,
         cat({le32(1), le32(3), le64(0), le64(0), kAddrWire, le32(0), le32(0), le32(0)}),
         STATUS_BAD_VALUE},
        {"config marker 0", [](const Services& s) { return s.ccc->asBinder(); }, 5,
         cat({kNullBinder, le32(9), le32(0)}), STATUS_UNEXPECTED_NULL},
        {"timestamp marker 0", [](const Services& s) { return s.cccCallback->asBinder(); }, 1,
         cat({le32(0), kAddrWire, le32(0), le32(0), le32(0)}), STATUS_UNEXPECTED_NULL},
    };
    static_assert(STATUS_UNEXPECTED_NULL == -2147483640);
    static_assert(STATUS_BAD_VALUE == -22);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Services services;
        EXPECT_EQ(rawCall(c.binder(services), c.code, c.body, kTwoWay), c.status);
        EXPECT_TRUE(services.log.calls().empty());
    }
}

// Byte vectors: a null one (count -1) is refused, an empty one accepted.
TEST(BtByteVectorTest, NullIsRefusedAndEmptyAccepted) {
    Services services;
    EXPECT_EQ(rawCall(services.ext->asBinder(), 1, cat({le32('a'), le32(-1)}), kTwoWay),
              STATUS_UNEXPECTED_NULL);
    EXPECT_EQ(rawCall(services.finder->asBinder(), 1, le32(-1), kTwoWay), STATUS_UNEXPECTED_NULL);
    EXPECT_EQ(
        rawCall(services.ccc->asBinder(), 1, cat({kNullBinder, kAddrWire, le32(-1)}), kTwoWay),
        STATUS_UNEXPECTED_NULL);
    EXPECT_TRUE(services.log.calls().empty());

    Bytes reply;
    EXPECT_EQ(rawCall(services.ext->asBinder(), 1, cat({le32('a'), le32(0)}), kTwoWay, &reply),
              STATUS_OK);
    EXPECT_EQ(reply, cat({le32(0), le32(0)}));  // OK, then false: the packet was empty
    EXPECT_EQ(rawCall(services.finder->asBinder(), 1, le32(0), kTwoWay), STATUS_OK);
    EXPECT_THAT(services.log.calls(), testing::ElementsAre("setBluetoothCmdPacket(u0061,[])",
                                                           "sendPrecomputedKeys(0 bytes)"));
}

TEST(BtTwoWayTest, AnErrorStatusCarriesNoBooleanAndLeavesTheCallersUntouched) {
    Services services;
    services.log.setServiceError(7);
    Bytes reply;
    ASSERT_EQ(
        rawCall(services.ext->asBinder(), 1, cat({le32('a'), wireBytes({1})}), kTwoWay, &reply),
        STATUS_OK);
    // The status header alone: exception, message, error code.
    ScopedAParcel parsed(AParcel_create());
    ASSERT_EQ(AParcel_unmarshal(parsed.get(), reply.data(), reply.size()), STATUS_OK);
    ASSERT_EQ(AParcel_setDataPosition(parsed.get(), 0), STATUS_OK);
    ScopedAStatus header;
    ASSERT_EQ(AParcel_readStatusHeader(parsed.get(), header.getR()), STATUS_OK);
    EXPECT_EQ(header.getServiceSpecificError(), 7);
    EXPECT_EQ(AParcel_getDataPosition(parsed.get()), int32_t(reply.size()));

    bool taken = true;
    ScopedAStatus status = services.proxies.ext->setBluetoothCmdPacket(u'a', {1}, &taken);
    EXPECT_EQ(status.getExceptionCode(), EX_SERVICE_SPECIFIC);
    EXPECT_EQ(status.getServiceSpecificError(), 7);
    EXPECT_TRUE(taken);
    bool notTaken = false;
    EXPECT_FALSE(services.proxies.ext->setBluetoothCmdPacket(u'a', {1}, &notTaken).isOk());
    EXPECT_FALSE(notTaken);
}

TEST(BtOnewayTest, AnImplementationsErrorStillGivesTheCallerOk) {
    Services services;
    services.log.setServiceError(5);
    EXPECT_TRUE(services.proxies.sar->setBluetoothTxPowerCap(1).isOk());
    EXPECT_TRUE(services.proxies.ewp->disableEwp().isOk());
    EXPECT_TRUE(services.proxies.channelAvoidance->setBluetoothChannelStatus({}).isOk());
    // The two-way call beside them does report it.
    EXPECT_EQ(services.proxies.finder->setPoweredOffMode(true).getServiceSpecificError(), 5);
    EXPECT_EQ(services.log.calls().size(), 4u);
}

TEST(BtOnewayTest, StubWritesNoReplyAndReturnsAFailedRead) {
    Services services;
    Bytes reply = {0xee};
    EXPECT_EQ(rawCall(services.sar->asBinder(), 1, le32(3), kOneway, &reply), STATUS_OK);
    EXPECT_TRUE(reply.empty());
    EXPECT_EQ(rawCall(services.sar->asBinder(), 5, {}, kOneway), STATUS_NOT_ENOUGH_DATA);
    EXPECT_EQ(rawCall(services.sar->asBinder(), 6, {}, kOneway), STATUS_UNKNOWN_TRANSACTION);
    EXPECT_THAT(services.log.calls(), testing::ElementsAre("setBluetoothTxPowerCap(3)"));
}

// A binder of the interface's descriptor that knows no transaction, as an
// older peer in this process would answer.
SpAIBinder UnknowingPeer(const char* descriptor) {
    // Classes live until the process ends, and so does their table.
    static auto* classes = new std::map<std::string, AIBinder_Class*>;
    AIBinder_Class*& clazz = (*classes)[descriptor];
    if (clazz == nullptr) {
        clazz = AIBinder_Class_define(
            descriptor, [](void* args) { return args; }, [](void*) {},
            [](AIBinder*, transaction_code_t, const AParcel*, AParcel*) {
                return binder_status_t(STATUS_UNKNOWN_TRANSACTION);
            });
    }
    return SpAIBinder(AIBinder_new(clazz, nullptr));
}

TEST(BtFallbackTest, UnknownTransactionFallsBackToTheInstalledDefault) {
    SpAIBinder sarPeer = UnknowingPeer(IBluetoothSar::descriptor);
    SpAIBinder extPeer = UnknowingPeer(IBluetoothExt::descriptor);
    auto sar = SharedRefBase::make<BpBluetoothSar>(sarPeer);
    auto ext = SharedRefBase::make<BpBluetoothExt>(extPeer);
    bool taken = false;
    // Without a default the status comes back.
    EXPECT_EQ(sar->setBluetoothAreaCode(3).getStatus(), STATUS_UNKNOWN_TRANSACTION);
    EXPECT_EQ(ext->setBluetoothCmdPacket(u'a', {}, &taken).getStatus(), STATUS_UNKNOWN_TRANSACTION);

    Services services;
    ASSERT_TRUE(IBluetoothSar::setDefaultImpl(services.sar));
    ASSERT_TRUE(IBluetoothExt::setDefaultImpl(services.ext));
    EXPECT_TRUE(sar->setBluetoothAreaCode(3).isOk());
    EXPECT_TRUE(ext->setBluetoothCmdPacket(u'a', {9}, &taken).isOk());
    EXPECT_TRUE(taken);
    EXPECT_THAT(services.log.calls(), testing::ElementsAre("setBluetoothAreaCode(3)",
                                                           "setBluetoothCmdPacket(u0061,[09])"));

    // Put back so that later tests in this process see no default.
    IBluetoothSar::setDefaultImpl(SharedRefBase::make<IBluetoothSarDefault>());
    IBluetoothExt::setDefaultImpl(SharedRefBase::make<IBluetoothExtDefault>());
}

TEST(BtUnknownCodeTest, EveryStubAnswersMinus74PastItsMethodsAndLeavesTheReplyEmpty) {
    const std::pair<const char*, transaction_code_t> pastLast[] = {
        {IBluetoothCcc::descriptor, 7},       {IBluetoothCccCallback::descriptor, 5},
        {IBTChannelAvoidance::descriptor, 2}, {IBluetoothEwp::descriptor, 3},
        {IBluetoothExt::descriptor, 2},       {IBluetoothFinder::descriptor, 3},
        {IBluetoothSar::descriptor, 6},
    };
    Services services;
    for (const auto& [descriptor, code] : pastLast) {
        SCOPED_TRACE(descriptor);
        EXPECT_EQ(rawCall(services.binderOf(descriptor), code, le32(0), kTwoWay),
                  STATUS_UNKNOWN_TRANSACTION);
    }
    EXPECT_TRUE(services.log.calls().empty());
}

}  // namespace
}  // namespace bt_test
