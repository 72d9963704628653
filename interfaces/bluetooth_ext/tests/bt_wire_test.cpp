// The package from a table written by hand: descriptors, codes and flags of
// every method of the seven interfaces, the package version and hash, and
// requests byte for byte (proxy through the recorder, stub against the raw
// bytes).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "binder_ndk/testing/TransactionRecorder.h"
#include "bt_methods.h"
#include "bt_testing.h"

namespace bt_test {
namespace {

using binder_ndk::testing::TransactionRecorder;

// Compared with "ok" in place of a plain isOk(), so that a failed check prints the reason.
std::string status(const ScopedAStatus& s) { return s.isOk() ? "ok" : s.getDescription(); }

// All bytes differ and have their top bit set, so a swapped order or a spread sign would show.
const std::array<uint8_t, 6> kAddr = {0xa0, 0xb1, 0xc2, 0xd3, 0xe4, 0xf5};
// On the wire: 06 00 00 00, the six bytes, then two zeros to reach 12.
const Bytes kAddrWire = wireBytes({0xa0, 0xb1, 0xc2, 0xd3, 0xe4, 0xf5});
const char* kAddrText = "[a0:b1:c2:d3:e4:f5]";

// Runs once for each row of Methods(), with new Services every time.
class BtMethodTest : public testing::TestWithParam<MethodRow> {};

TEST_P(BtMethodTest, ProxySendsItsCodeAndFlagsToItsInterface) {
    const MethodRow& row = GetParam();
    Services services;
    SpAIBinder binder = services.binderOf(row.descriptor);
    // Stops here on a descriptor that binderOf does not know, before the null binder is asked for
    // its class.
    ASSERT_NE(binder.get(), nullptr) << row.descriptor;
    // Makes sure the binder has the class of the row's interface, so that comparing binders below
    // really proves where the call went.
    EXPECT_STREQ(AIBinder_Class_getDescriptor(AIBinder_getClass(binder.get())), row.descriptor);

    // Made after the stubs and proxies, right before the one call it should see.
    TransactionRecorder caller;
    EXPECT_EQ(status(row.call(services.proxies)), "ok");
    auto sent = caller.transactions();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].binder, binder.get());
    EXPECT_EQ(sent[0].code, row.code);
    EXPECT_EQ(sent[0].flags, row.flags);
    // Read without waiting, for oneway rows too: within one process the stub has run by the time
    // the proxy returns.
    ASSERT_EQ(services.log.calls().size(), 1u);
    EXPECT_THAT(services.log.calls()[0], testing::StartsWith(std::string(row.method) + "("));
}

INSTANTIATE_TEST_SUITE_P(Package, BtMethodTest, testing::ValuesIn(Methods()),
                         [](const testing::TestParamInfo<MethodRow>& info) {
                             // The method name becomes the end of the test's name. gtest needs
                             // these to be unique and made of letters, digits and underscores.
                             return std::string(info.param.method);
                         });

// Version and hash through a proxy of each interface, and the default
// classes' answers.
template <typename I, typename Bp, typename Default>
void ExpectPackageValues(const SpAIBinder& binder, const char* descriptor) {
    SCOPED_TRACE(descriptor);
    // The descriptor comes from the caller as a literal, so the generated constant is checked
    // against text written by hand and not against itself.
    EXPECT_STREQ(I::descriptor, descriptor);
    EXPECT_EQ(I::version, 2);
    EXPECT_EQ(I::hash, kHash);
    // The class is used on the next line, so a null one ends the checks here.
    ASSERT_NE(I::clazz, nullptr);
    EXPECT_STREQ(AIBinder_Class_getDescriptor(I::clazz), descriptor);
    EXPECT_TRUE(binder_ndk::testing::isVintfStable(binder.get()));

    // Made directly rather than by fromBinder, which would return the local stub; the version and
    // hash would then never be sent as transactions.
    std::shared_ptr<I> proxy = SharedRefBase::make<Bp>(binder);
    TransactionRecorder recorder;
    // The first round asks the stub, the second must give the same answers without sending
    // anything.
    for (int round = 0; round < 2; ++round) {
        int32_t version = 0;
        std::string hash;
        ASSERT_TRUE(proxy->getInterfaceVersion(&version).isOk());
        ASSERT_TRUE(proxy->getInterfaceHash(&hash).isOk());
        EXPECT_EQ(version, 2);
        EXPECT_EQ(hash, kHash);
    }
    // Asked once each; the second round came from the caches.
    auto sent = recorder.transactions();
    // Four questions, two transactions: version first, then hash, in the order of the first round.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].code, 0xFFFFFFu);
    EXPECT_EQ(sent[1].code, 0xFFFFFEu);
    EXPECT_EQ(sent[0].flags, kTwoWay);

    auto fallback = SharedRefBase::make<Default>();
    // The start values differ from the expected ones, so the checks below pass only if the default
    // class wrote both.
    int32_t version = -1;
    std::string hash = "x";
    EXPECT_TRUE(fallback->getInterfaceVersion(&version).isOk());
    EXPECT_TRUE(fallback->getInterfaceHash(&hash).isOk());
    EXPECT_EQ(version, 0);
    EXPECT_EQ(hash, "");
}

TEST(BtPackageTest, EveryInterfaceAnswersVersion2AndThePackageHash) {
    Services s;
    // The template arguments are the interface, its proxy and its default class; the three must
    // belong together.
    ExpectPackageValues<IBluetoothCcc, BpBluetoothCcc, IBluetoothCccDefault>(
        s.ccc->asBinder(), "vendor.vantor.bluetooth_ext.IBluetoothCcc");
    ExpectPackageValues<IBluetoothCccCallback, BpBluetoothCccCallback,
                        IBluetoothCccCallbackDefault>(
        s.cccCallback->asBinder(), "vendor.vantor.bluetooth_ext.IBluetoothCccCallback");
    ExpectPackageValues<IBTChannelAvoidance, BpBTChannelAvoidance, IBTChannelAvoidanceDefault>(
        s.channelAvoidance->asBinder(), "vendor.vantor.bluetooth_ext.IBTChannelAvoidance");
    ExpectPackageValues<IBluetoothEwp, BpBluetoothEwp, IBluetoothEwpDefault>(
        s.ewp->asBinder(), "vendor.vantor.bluetooth_ext.IBluetoothEwp");
    ExpectPackageValues<IBluetoothExt, BpBluetoothExt, IBluetoothExtDefault>(
        s.ext->asBinder(), "vendor.vantor.bluetooth_ext.IBluetoothExt");
    ExpectPackageValues<IBluetoothFinder, BpBluetoothFinder, IBluetoothFinderDefault>(
        s.finder->asBinder(), "vendor.vantor.bluetooth_ext.IBluetoothFinder");
    ExpectPackageValues<IBluetoothSar, BpBluetoothSar, IBluetoothSarDefault>(
        s.sar->asBinder(), "vendor.vantor.bluetooth_ext.IBluetoothSar");
    // Parcelables have no binder to ask, so their descriptors are checked as constants only.
    EXPECT_STREQ(ConfidenceReportConfig::descriptor,
                 "vendor.vantor.bluetooth_ext.ConfidenceReportConfig");
    EXPECT_STREQ(Timestamp::descriptor, "vendor.vantor.bluetooth_ext.Timestamp");
    // One byte each is what lets the recording stubs cast these enums to int8_t without losing
    // anything, and a list of them travel as packed bytes.
    static_assert(sizeof(LmpEventId) == 1 && sizeof(Direction) == 1 &&
                  sizeof(PresenceReport) == 1 && sizeof(RssiConfidenceLevel) == 1);
}

// Requests byte for byte: what the proxy sends after the token, and what
// the stub makes of the same bytes.
struct RequestRow {
    // Becomes the test's name, so two rows for one method need different names, as with
    // registerForLmpEvents_empty.
    const char* name;
    const char* descriptor;
    transaction_code_t code;
    binder_flags_t flags;
    // Used both ways: as what the proxy must write and as what the stub is fed.
    Bytes body;
    std::function<ScopedAStatus(const Proxies&)> call;
    // The exact line the recording stub must log, whichever side the bytes came from.
    std::string seen;
};

// gtest finds this by the argument's type and prints the row's name in place of a dump of its
// bytes.
void PrintTo(const RequestRow& row, std::ostream* os) { *os << row.name; }

std::vector<RequestRow> Requests() {
    // A null callback, written as -1 in the bodies. The lambdas capture it by value because the
    // rows outlive this function.
    const auto none = std::shared_ptr<IBluetoothCccCallback>();
    return {
        {"startConfidenceReport", IBluetoothCcc::descriptor, 5, kTwoWay,
         // null binder, int32, marker 1, size 40, eight bytes in int32 slots, bool
         cat({le32(-1), le32(-7), le32(1), le32(40), le32(1), le32(-2), le32(3), le32(-4), le32(5),
              le32(-6), le32(127), le32(-128), le32(1)}),
         [=](const Proxies& p) {
             // The size of 40 counts itself: 4 bytes plus nine slots of 4, eight numbers and the
             // boolean. Negative bytes are widened with their sign, so -128 fills its whole slot.
             return p.ccc->startConfidenceReport(none, -7, {1, -2, 3, -4, 5, -6, 127, -128, true});
         },
         "startConfidenceReport(null,-7,C{1,-2,3,-4,5,-6,127,-128,true})"},
        {"onEventGenerated", IBluetoothCccCallback::descriptor, 1, kTwoWay,
         // marker 1, Timestamp (20), the 6-byte array, Direction, LmpEventId, char
         cat({le32(1), le32(20), le64(0x0102030405060708), le64(uint64_t(-2)), kAddrWire, le32(1),
              le32(3), le32(0xe9)}),
         [](const Proxies& p) {
             // The size of 20 is 4 for itself and two int64 values of 8. The first has eight
             // different bytes, which pins the byte order; in decimal it is the 72623859790382856
             // of the expected text.
             return p.cccCallback->onEventGenerated({0x0102030405060708, -2}, kAddr, Direction::RX,
                                                    LmpEventId::LL_CHANNEL_MAP_IND, u'\u00e9');
         },
         std::string("onEventGenerated(T{72623859790382856,-2},") + kAddrText + ",1,3,u00e9)"},
        {"registerForLmpEvents", IBluetoothCcc::descriptor, 1, kTwoWay,
         cat({le32(-1), kAddrWire, wireBytes({2, 0, 0x80})}),
         [=](const Proxies& p) {
             // A list of byte enums is packed like a byte array, one byte per value, unlike a
             // single enum, which takes a slot of 4. The three values give 2, 0 and 0x80, plus one
             // byte of padding.
             return p.ccc->registerForLmpEvents(
                 none, kAddr,
                 {LmpEventId::LL_CONNECTION_UPDATE_IND, LmpEventId::CONNECT_IND, LmpEventId(-128)});
         },
         std::string("registerForLmpEvents(null,") + kAddrText + ",{2,0,-128})"},
        {"registerForLmpEvents_empty", IBluetoothCcc::descriptor, 1, kTwoWay,
         cat({le32(-1), kAddrWire, le32(0)}),
         [=](const Proxies& p) { return p.ccc->registerForLmpEvents(none, kAddr, {}); },
         std::string("registerForLmpEvents(null,") + kAddrText + ",{})"},
        {"startPresenceReport", IBluetoothCcc::descriptor, 3, kTwoWay,
         cat({le32(-1), kAddrWire, le32(-1), le32(2), le32(0)}),
         [=](const Proxies& p) { return p.ccc->startPresenceReport(none, kAddr, -1, 2, false); },
         std::string("startPresenceReport(null,") + kAddrText + ",-1,2,false)"},
        {"onPresenceReportGenerated", IBluetoothCccCallback::descriptor, 3, kTwoWay,
         cat({kAddrWire, le32(9), le32(1)}),
         [](const Proxies& p) {
             // PRESENT travels as 1 in a slot of its own, after the 9 that was a single byte in
             // the call.
             return p.cccCallback->onPresenceReportGenerated(kAddr, 9, PresenceReport::PRESENT);
         },
         std::string("onPresenceReportGenerated(") + kAddrText + ",9,1)"},
        {"setBluetoothChannelStatus", IBTChannelAvoidance::descriptor, 1, kOneway,
         wireBytes(counting(10)),
         [](const Proxies& p) {
             // A fixed array still carries its count: 4 + 10 bytes, padded from 14 to 16.
             return p.channelAvoidance->setBluetoothChannelStatus({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
         },
         "setBluetoothChannelStatus([01:02:03:04:05:06:07:08:09:0a])"},
        {"disableEwp",
         IBluetoothEwp::descriptor,
         2,
         kOneway,
         {},
         [](const Proxies& p) { return p.ewp->disableEwp(); },
         "disableEwp()"},
        {"setBluetoothCmdPacket", IBluetoothExt::descriptor, 1, kTwoWay,
         cat({le32(0x41), wireBytes({0x01, 0x03, 0x0c, 0x00, 0xff})}),
         [](const Proxies& p) {
             // The stub writes its answer through this pointer, so it needs a real target. The
             // value is checked in the stub test, from the reply's bytes.
             bool r = false;
             return p.ext->setBluetoothCmdPacket(u'A', {0x01, 0x03, 0x0c, 0x00, 0xff}, &r);
         },
         "setBluetoothCmdPacket(u0041,[01:03:0c:00:ff])"},
        {"setBluetoothTechBasedTxPowerCap", IBluetoothSar::descriptor, 2, kOneway,
         cat({le32(-3), le32(0), le32(127)}),
         [](const Proxies& p) { return p.sar->setBluetoothTechBasedTxPowerCap(-3, 0, 127); },
         "setBluetoothTechBasedTxPowerCap(-3,0,127)"},
        {"setBluetoothModeBasedTxPowerCapPlusHR", IBluetoothSar::descriptor, 4, kOneway,
         cat({wireBytes(counting(4, 1)), wireBytes(counting(4, 5)), wireBytes(counting(8, 9))}),
         [](const Proxies& p) {
             // The values run from 1 to 16 across the three arrays, so a mix-up between them would
             // show. Their lengths are multiples of 4, so there is no padding.
             return p.sar->setBluetoothModeBasedTxPowerCapPlusHR({1, 2, 3, 4}, {5, 6, 7, 8},
                                                                 {9, 10, 11, 12, 13, 14, 15, 16});
         },
         "setBluetoothModeBasedTxPowerCapPlusHR([01:02:03:04],[05:06:07:08],"
         "[09:0a:0b:0c:0d:0e:0f:10])"},
        {"setBluetoothAreaCode", IBluetoothSar::descriptor, 5, kOneway, le32(-2147483647),
         [](const Proxies& p) { return p.sar->setBluetoothAreaCode(-2147483647); },
         "setBluetoothAreaCode(-2147483647)"},
    };
}

// Each row is checked from both ends: one test compares the bytes the proxy writes, the other
// feeds the same bytes to the stub. A mistake shared by proxy and stub cannot cancel out.
class BtRequestTest : public testing::TestWithParam<RequestRow> {};

TEST_P(BtRequestTest, ProxyWritesTheRowsBytes) {
    const RequestRow& row = GetParam();
    Services services;
    TransactionRecorder recorder;
    EXPECT_EQ(status(row.call(services.proxies)), "ok");
    auto sent = recorder.transactions();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].binder, services.binderOf(row.descriptor).get());
    EXPECT_EQ(sent[0].code, row.code);
    EXPECT_EQ(sent[0].flags, row.flags);
    // The whole body is compared, padding included.
    EXPECT_EQ(sent[0].body, row.body);
    EXPECT_THAT(services.log.calls(), testing::ElementsAre(row.seen));
}

TEST_P(BtRequestTest, StubDecodesTheRowsBytes) {
    const RequestRow& row = GetParam();
    Services services;
    Bytes reply;
    // The proxy is left out here: the row's bytes go straight to the stub's binder, so just the
    // decoding is tested.
    ASSERT_EQ(rawCall(services.binderOf(row.descriptor), row.code, row.body, row.flags, &reply),
              STATUS_OK);
    EXPECT_THAT(services.log.calls(), testing::ElementsAre(row.seen));
    // A two-way call answers the status header alone (or the boolean after
    // it); a oneway call writes nothing.
    if (row.flags == kOneway) {
        EXPECT_TRUE(reply.empty());
    } else if (row.code == IBluetoothExt::TRANSACTION_setBluetoothCmdPacket &&
               std::string(row.descriptor) == IBluetoothExt::descriptor) {
        // 0 for an ok status, then 1 for true, since the row's packet has five bytes. The
        // condition looks at the descriptor as well because other interfaces also use code 1.
        EXPECT_EQ(reply, cat({le32(0), le32(1)}));
    } else {
        // The methods of the other two-way rows have no result, so the reply is the four zero
        // bytes of an ok status.
        EXPECT_EQ(reply, le32(0));
    }
}

INSTANTIATE_TEST_SUITE_P(Requests, BtRequestTest, testing::ValuesIn(Requests()),
                         [](const testing::TestParamInfo<RequestRow>& info) {
                             return std::string(info.param.name);
                         });

TEST(BtRequestTest, CallbackCrossesAsOneBinderBeforeTheOtherArguments) {
    Services services;
    TransactionRecorder recorder;
    // `{}` gives a config of zeros and false, so the bytes after the binder are easy to foresee.
    ASSERT_TRUE(services.proxies.ccc->startConfidenceReport(services.cccCallback, 3, {}).isOk());
    auto sent = recorder.transactions();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].binderCount, 1u);
    // The int32 3, the marker 1, the size 40 and nine empty slots: 12 words, 48 bytes.
    const Bytes tail = cat({le32(3), le32(1), le32(40), le32(0), le32(0), le32(0), le32(0), le32(0),
                            le32(0), le32(0), le32(0), le32(0)});
    // The callback's own bytes come first and are not compared; only the end is. This check keeps
    // the subtraction below from going before the start of the body.
    ASSERT_GT(sent[0].body.size(), tail.size());
    EXPECT_EQ(Bytes(sent[0].body.end() - tail.size(), sent[0].body.end()), tail);
    EXPECT_THAT(services.log.calls(),
                testing::ElementsAre("startConfidenceReport(callback,3,C{0,0,0,0,0,0,0,0,false})"));
}

// A char is 16 bits unchanged, surrogates alone included.
TEST(BtCharTest, EveryUnitRoundTripsUnchanged) {
    // Zero, a Latin letter, half a surrogate pair and the largest unit: values that a conversion
    // to UTF-8 or a signed type could change.
    for (char16_t c : {char16_t(0x0000), char16_t(0x00E9), char16_t(0xD83D), char16_t(0xFFFF)}) {
        SCOPED_TRACE(unit(c));
        // New for each unit, so that the log and the recorder hold the three calls of this round
        // alone.
        Services services;
        TransactionRecorder recorder;
        ASSERT_TRUE(services.proxies.ewp->enableEwp(c).isOk());
        bool taken = false;
        ASSERT_TRUE(services.proxies.ext->setBluetoothCmdPacket(c, {}, &taken).isOk());
        ASSERT_TRUE(services.proxies.cccCallback
                        ->onEventGenerated({}, kAddr, Direction::TX, LmpEventId::CONNECT_IND, c)
                        .isOk());
        auto sent = recorder.transactions();
        ASSERT_EQ(sent.size(), 3u);
        // Widened without a sign: 0xFFFF is sent as ff ff 00 00.
        EXPECT_EQ(sent[0].body, le32(c));
        // Here the unit is the first argument, so it is the first 4 bytes; the empty packet's
        // count follows.
        EXPECT_EQ(Bytes(sent[1].body.begin(), sent[1].body.begin() + 4), le32(c));
        // Here it is the last argument, so it is the last 4 bytes of the body.
        EXPECT_EQ(Bytes(sent[2].body.end() - 4, sent[2].body.end()), le32(c));
        EXPECT_THAT(
            services.log.calls(),
            testing::ElementsAre(
                "enableEwp(" + unit(c) + ")", "setBluetoothCmdPacket(" + unit(c) + ",[])",
                std::string("onEventGenerated(T{0,0},") + kAddrText + ",0,0," + unit(c) + ")"));
    }
}

}  // namespace
}  // namespace bt_test
