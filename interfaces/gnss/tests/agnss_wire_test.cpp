// The assisted-GNSS calls byte for byte, from a table written by hand: each
// row's request body (after the token) and reply body (after the status
// header). Both directions in one process: the proxy against a fake peer of
// a foreign class (what it sends, how it reads the reply), and the stub
// against raw requests (what it decodes, what it answers).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "agnss_testing.h"
#include "agnss_wire_rows.h"
#include "binder_ndk/testing/TransactionRecorder.h"

namespace gnss_test {
namespace {

// Holds no state of its own: each test builds its own peers or implementations, so rows can't
// influence each other.
class AGnssWireTest : public testing::TestWithParam<WireRow> {};

// Checks the proxy with no real stub behind it. The peer answers with the row's reply whatever it
// is sent, so the result tests only how the reply is read, and the recorder tests only what was
// sent.
TEST_P(AGnssWireTest, ProxySendsTheRowAndReadsItsReply) {
    const WireRow& row = GetParam();
    // Both peers get the same reply. A call that went to the wrong interface would therefore still
    // give the right result, and is caught only by the binder check at the end.
    FakePeer gnssPeer(IWlxAGnss::descriptor, FakePeer::okWith(row.reply));
    FakePeer callbackPeer(IWlxAGnssCallback::descriptor, FakePeer::okWith(row.reply));
    Proxies proxies{IWlxAGnss::fromBinder(gnssPeer.binder()),
                    IWlxAGnssCallback::fromBinder(callbackPeer.binder())};
    // fromBinder gives null when the binder can't be used as the interface. Stopping here keeps
    // the row's lambda from calling through a null pointer.
    ASSERT_NE(proxies.gnss, nullptr);
    ASSERT_NE(proxies.callback, nullptr);

    // Made after the proxies, so that what it holds comes from the row's call and not from setting
    // them up.
    binder_ndk::testing::TransactionRecorder recorder;
    // An EXPECT, so that a wrong result still lets the request be compared below; the two together
    // tell whether sending or reading went wrong.
    EXPECT_EQ(row.call(proxies), row.result);
    auto sent = recorder.transactions();
    // Must be an ASSERT, as the checks below index the first element. It also shows that one call
    // makes exactly one transaction.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, row.code);
    // This is the private-vendor flag alone. As the whole word is compared, a call that became
    // one-way would fail here, because that sets a further bit.
    EXPECT_EQ(sent[0].flags, 0x10000000u);
    EXPECT_EQ(sent[0].body, row.request);
    // Codes overlap between the interfaces: 1 is dataConnClosedExt on one and
    // locAidlAgnssStatusIpV4Cb on the other. Only the identity of the binder shows that the right
    // one was addressed.
    const SpAIBinder& peer = row.callbackInterface ? callbackPeer.binder() : gnssPeer.binder();
    EXPECT_EQ(sent[0].binder, peer.get());
}

// Checks the stub with no proxy in front: the request bytes come straight from the row, so an
// encoding mistake in the proxy can't hide the same mistake in the decoding.
TEST_P(AGnssWireTest, StubDecodesTheRowAndAnswersItsReply) {
    const WireRow& row = GetParam();
    auto gnss = SharedRefBase::make<RecordingAGnss>();
    auto callback = SharedRefBase::make<RecordingCallback>();
    SpAIBinder binder = row.callbackInterface ? callback->asBinder() : gnss->asBinder();

    Bytes reply;
    // STATUS_OK is the outcome of the transaction itself. Whether the method succeeded is written
    // inside the reply and is checked on the next line.
    ASSERT_EQ(rawCall(binder, row.code, row.request, &reply), STATUS_OK);
    // The le32(0) is the status header of a successful call. For setCallbackExt_null, whose reply
    // body is empty, the whole reply is these four zero bytes.
    EXPECT_EQ(reply, cat({le32(0), row.reply}));
    std::vector<std::string> calls = row.callbackInterface ? callback->calls() : gnss->calls();
    // An empty text marks a meta call. The generated class has to answer it alone, so the
    // implementation must have recorded nothing.
    if (row.seen.empty()) {
        EXPECT_TRUE(calls.empty());
    } else {
        // ElementsAre with one text demands exactly one call, so a method reached twice fails just
        // like one with wrong arguments.
        EXPECT_THAT(calls, testing::ElementsAre(row.seen));
    }
}

// Joins the two halves. The Bp classes are made directly because fromBinder on a local binder of
// the same class hands back the implementation itself, and the call would then be a plain virtual
// call with no transaction to record.
TEST_P(AGnssWireTest, ProxyAndStubAgreeInOneProcess) {
    const WireRow& row = GetParam();
    auto gnss = SharedRefBase::make<RecordingAGnss>();
    auto callback = SharedRefBase::make<RecordingCallback>();
    // Proxies over the local binders: the whole path through the runtime.
    Proxies proxies{SharedRefBase::make<BpWlxAGnss>(gnss->asBinder()),
                    SharedRefBase::make<BpWlxAGnssCallback>(callback->asBinder())};
    // Records on the receiving side, unlike the proxy test, so the body and flags compared below
    // are those that arrived at the stub.
    binder_ndk::testing::TransactionRecorder recorder(
        binder_ndk::testing::TransactionRecorder::Side::kCallee);
    EXPECT_EQ(row.call(proxies), row.result);
    auto received = recorder.transactions();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].body, row.request);
    EXPECT_EQ(received[0].flags, 0x10000000u);
}

// The row's name replaces the default running number, which gives test names ending in, for
// example, "/dataConnClosedExt", and these stay the same when rows are added or moved.
INSTANTIATE_TEST_SUITE_P(Calls, AGnssWireTest, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<WireRow>& info) {
                             return std::string(info.param.name);
                         });

// Pins the constants that a peer built separately relies on. The descriptors go into the interface
// token and the codes select the method, so a change to either breaks calls between the two sides
// even though each still compiles.
TEST(AGnssPackageTest, DescriptorsCodesAndPackageConstants) {
    EXPECT_STREQ(IWlxAGnss::descriptor, "vendor.wlx.gnss.IWlxAGnss");
    EXPECT_STREQ(IWlxAGnssCallback::descriptor, "vendor.wlx.gnss.IWlxAGnssCallback");
    EXPECT_STREQ(WlxAGnssStatusIpV4::descriptor, "vendor.wlx.gnss.WlxAGnssStatusIpV4");
    EXPECT_STREQ(WlxAGnssStatusIpV6::descriptor, "vendor.wlx.gnss.WlxAGnssStatusIpV6");
    EXPECT_EQ(IWlxAGnss::version, 5);
    EXPECT_EQ(IWlxAGnss::hash, kHash);
    EXPECT_EQ(IWlxAGnssCallback::hash, kHash);
    EXPECT_EQ(IWlxAGnss::TRANSACTION_dataConnClosedExt, 1u);
    EXPECT_EQ(IWlxAGnss::TRANSACTION_dataConnFailedExt, 2u);
    EXPECT_EQ(IWlxAGnss::TRANSACTION_dataConnOpenExt, 3u);
    EXPECT_EQ(IWlxAGnss::TRANSACTION_setCallbackExt, 4u);
    EXPECT_EQ(IWlxAGnssCallback::TRANSACTION_locAidlAgnssStatusIpV4Cb, 1u);
    EXPECT_EQ(IWlxAGnssCallback::TRANSACTION_locAidlAgnssStatusIpV6Cb, 2u);
    // Asserted first, because the next line passes the class to the NDK to read its descriptor.
    ASSERT_NE(IWlxAGnss::clazz, nullptr);
    EXPECT_STREQ(AIBinder_Class_getDescriptor(IWlxAGnss::clazz), IWlxAGnss::descriptor);
    // Checked at compile time. The one-byte size is what makes 127 and -128 in the wire rows limit
    // values for these enums.
    static_assert(sizeof(WlxAGnssType) == 1 && sizeof(WlxApnType) == 1);
}

// Covers the callback that is not null, which the byte table leaves out: a binder is passed as an
// object, not as plain bytes, so it is counted here rather than compared byte for byte.
TEST(AGnssPackageTest, CallbackBinderCrossesAsOneObjectAndArrivesAsTheCallback) {
    auto gnss = SharedRefBase::make<RecordingAGnss>();
    auto callback = SharedRefBase::make<RecordingCallback>();
    auto proxy = SharedRefBase::make<BpWlxAGnss>(gnss->asBinder());
    binder_ndk::testing::TransactionRecorder recorder;
    ASSERT_TRUE(proxy->setCallbackExt(callback).isOk());
    auto sent = recorder.transactions();
    ASSERT_EQ(sent.size(), 1u);
    // Exactly one binder object in the request: the callback, and nothing else that would travel
    // as a reference.
    EXPECT_EQ(sent[0].binderCount, 1u);
    // In one process the implementation gets the callback object itself.
    EXPECT_EQ(gnss->callback(), callback);
}

}  // namespace
}  // namespace gnss_test
