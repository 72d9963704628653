// The assisted-GNSS calls byte for byte, from a table written by hand: each
// row's request body (after the token) and reply body (after the status
// header). Both directions in one process: the proxy against a fake peer of
// a foreign class (what it sends, how it reads the reply), and the stub
// against raw requests (what it decodes, what it answers).

#include <gtest/gtest.h>

#include "agnss_testing.h"
#include "binder_ndk/testing/TransactionRecorder.h"

namespace gnss_test {
namespace {

struct Proxies {
    std::shared_ptr<IWlxAGnss> gnss;
    std::shared_ptr<IWlxAGnssCallback> callback;
};

struct WireRow {
    const char* name;
    bool callbackInterface;  // IWlxAGnssCallback, else IWlxAGnss
    transaction_code_t code;
    Bytes request;
    Bytes reply;
    // The call made on a proxy, giving its result as text.
    std::function<std::string(const Proxies&)> call;
    std::string result;
    std::string seen;  // what the implementation was called with ("" for meta)
};

void PrintTo(const WireRow& row, std::ostream* os) { *os << row.name; }

std::string boolResult(const ScopedAStatus& status, bool value) {
    return status.isOk() ? (value ? "true" : "false") : status.getDescription();
}

std::string voidResult(const ScopedAStatus& status) {
    return status.isOk() ? "ok" : status.getDescription();
}

const Bytes kV4Record = cat({le32(24), le32(1), le32(-2), le32(3), le32(0x0a000001), le32(-1)});
const Bytes kV6Address = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01};
const Bytes kV6Record =
    cat({le32(40), le32(0), le32(7), le32(-128), le32(16), kV6Address, le32(127)});

std::vector<WireRow> Rows() {
    return {
        {"dataConnClosedExt", false, 1, le32(1), le32(1),
         [](const Proxies& p) {
             bool r = false;
             ScopedAStatus s = p.gnss->dataConnClosedExt(WlxAGnssType::SUPL, &r);
             return boolResult(s, r);
         },
         "true", "dataConnClosedExt(1)"},
        {"dataConnFailedExt_negative", false, 2, le32(-1), le32(0),
         [](const Proxies& p) {
             bool r = true;
             ScopedAStatus s = p.gnss->dataConnFailedExt(WlxAGnssType(-1), &r);
             return boolResult(s, r);
         },
         "false", "dataConnFailedExt(-1)"},
        {"dataConnOpenExt_empty_apn", false, 3, cat({le32(0), le32(0), le32(127), le32(-128)}),
         le32(0),
         [](const Proxies& p) {
             bool r = true;
             ScopedAStatus s = p.gnss->dataConnOpenExt("", WlxApnType(127), WlxAGnssType(-128), &r);
             return boolResult(s, r);
         },
         "false", "dataConnOpenExt(,127,-128)"},
        {"dataConnOpenExt", false, 3, cat({wireString("internet"), le32(3), le32(1)}), le32(1),
         [](const Proxies& p) {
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
             std::string h;
             ScopedAStatus s = p.callback->getInterfaceHash(&h);
             return s.isOk() ? h : s.getDescription();
         },
         kHash,
         ""},
    };
}

class AGnssWireTest : public testing::TestWithParam<WireRow> {};

TEST_P(AGnssWireTest, ProxySendsTheRowAndReadsItsReply) {
    const WireRow& row = GetParam();
    FakePeer gnssPeer(IWlxAGnss::descriptor, FakePeer::okWith(row.reply));
    FakePeer callbackPeer(IWlxAGnssCallback::descriptor, FakePeer::okWith(row.reply));
    Proxies proxies{IWlxAGnss::fromBinder(gnssPeer.binder()),
                    IWlxAGnssCallback::fromBinder(callbackPeer.binder())};
    ASSERT_NE(proxies.gnss, nullptr);
    ASSERT_NE(proxies.callback, nullptr);

    binder_ndk::testing::TransactionRecorder recorder;
    EXPECT_EQ(row.call(proxies), row.result);
    auto sent = recorder.transactions();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, row.code);
    EXPECT_EQ(sent[0].flags, 0x10000000u);
    EXPECT_EQ(sent[0].body, row.request);
    const SpAIBinder& peer = row.callbackInterface ? callbackPeer.binder() : gnssPeer.binder();
    EXPECT_EQ(sent[0].binder, peer.get());
}

TEST_P(AGnssWireTest, StubDecodesTheRowAndAnswersItsReply) {
    const WireRow& row = GetParam();
    auto gnss = SharedRefBase::make<RecordingAGnss>();
    auto callback = SharedRefBase::make<RecordingCallback>();
    SpAIBinder binder = row.callbackInterface ? callback->asBinder() : gnss->asBinder();

    Bytes reply;
    ASSERT_EQ(rawCall(binder, row.code, row.request, &reply), STATUS_OK);
    EXPECT_EQ(reply, cat({le32(0), row.reply}));
    std::vector<std::string> calls = row.callbackInterface ? callback->calls() : gnss->calls();
    if (row.seen.empty()) {
        EXPECT_TRUE(calls.empty());
    } else {
        EXPECT_THAT(calls, testing::ElementsAre(row.seen));
    }
}

TEST_P(AGnssWireTest, ProxyAndStubAgreeInOneProcess) {
    const WireRow& row = GetParam();
    auto gnss = SharedRefBase::make<RecordingAGnss>();
    auto callback = SharedRefBase::make<RecordingCallback>();
    // Proxies over the local binders: the whole path through the runtime.
    Proxies proxies{SharedRefBase::make<BpWlxAGnss>(gnss->asBinder()),
                    SharedRefBase::make<BpWlxAGnssCallback>(callback->asBinder())};
    binder_ndk::testing::TransactionRecorder recorder(
        binder_ndk::testing::TransactionRecorder::Side::kCallee);
    EXPECT_EQ(row.call(proxies), row.result);
    auto received = recorder.transactions();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].body, row.request);
    EXPECT_EQ(received[0].flags, 0x10000000u);
}

INSTANTIATE_TEST_SUITE_P(Calls, AGnssWireTest, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<WireRow>& info) {
                             return std::string(info.param.name);
                         });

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
    ASSERT_NE(IWlxAGnss::clazz, nullptr);
    EXPECT_STREQ(AIBinder_Class_getDescriptor(IWlxAGnss::clazz), IWlxAGnss::descriptor);
    static_assert(sizeof(WlxAGnssType) == 1 && sizeof(WlxApnType) == 1);
}

TEST(AGnssPackageTest, CallbackBinderCrossesAsOneObjectAndArrivesAsTheCallback) {
    auto gnss = SharedRefBase::make<RecordingAGnss>();
    auto callback = SharedRefBase::make<RecordingCallback>();
    auto proxy = SharedRefBase::make<BpWlxAGnss>(gnss->asBinder());
    binder_ndk::testing::TransactionRecorder recorder;
    ASSERT_TRUE(proxy->setCallbackExt(callback).isOk());
    auto sent = recorder.transactions();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].binderCount, 1u);
    // In one process the implementation gets the callback object itself.
    EXPECT_EQ(gnss->callback(), callback);
}

}  // namespace
}  // namespace gnss_test
