// Request bodies of the GNSS interfaces byte for byte (written by hand), the
// refusals of their stubs, and how proxies read results. Stubs are strict
// gmocks: a request that reaches no expected method fails the test.

#include <gtest/gtest.h>

#include "agnss_testing.h"
#include "binder_ndk/testing/TransactionRecorder.h"
#include "gnss_mocks.h"

namespace gnss_test {
namespace {

using namespace ::aidl::vendor::wlx::gnss;  // NOLINT: the package's types
using binder_ndk_test::le64;
using testing::_;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using testing::StrictMock;

ScopedAStatus ok() { return ScopedAStatus::ok(); }

// A framed record: its size word counts itself.
Bytes framed(const Bytes& fields) { return cat({le32(uint32_t(fields.size() + 4)), fields}); }

const Bytes kDefaultLocation = framed(Bytes(88, 0));
const Bytes kDefaultMergedLocation =
    framed(cat({le32(1), kDefaultLocation, le32(0), le32(0), le32(0), le32(0), le32(0),
                wireString(""), wireString("")}));
const Bytes kDefaultBsInfo = framed(Bytes(28, 0));
const Bytes kDefaultApInfo = framed(cat({Bytes(28, 0), wireString(""), Bytes(16, 0)}));

// A stub expecting one call, and its binder.
struct Stub {
    std::shared_ptr<ndk::ICInterface> object;
    SpAIBinder binder;
};

template <typename M, typename Expect>
Stub stub(Expect expect) {
    auto mock = SharedRefBase::make<StrictMock<M>>();
    expect(*mock);
    return {mock, mock->asBinder()};
}

struct BodyRow {
    const char* name;
    transaction_code_t code;
    Bytes request;
    std::function<Stub()> makeStub;
    // The call through a proxy over `binder`, or empty where the row's
    // request comes from a newer peer.
    std::function<ScopedAStatus(const SpAIBinder&)> call;
};

void PrintTo(const BodyRow& row, std::ostream* os) { *os << row.name; }

std::vector<BodyRow> BodyRows() {
    return {
        {"addGeofence", 1,
         cat({le32(7), le64(0x3FF8000000000000), le64(0xC002000000000000), le64(0x4059000000000000),
              le32(1), le32(2), le32(3), le32(4), le32(-5)}),
         [] {
             return stub<mock::MockWlxGeofenceService>([](auto& m) {
                 EXPECT_CALL(m, addGeofence(7, 1.5, -2.25, 100.0, 1, 2, 3, 4, -5))
                     .WillOnce([](auto...) { return ok(); });
             });
         },
         [](const SpAIBinder& b) {
             return SharedRefBase::make<BpWlxGeofenceService>(b)->addGeofence(7, 1.5, -2.25, 100.0,
                                                                              1, 2, 3, 4, -5);
         }},
        {"gnssGeofenceBreachCb_newer_location", 2,
         cat({le32(1), le32(1), le32(9), le32(1), le32(100), le32(3), Bytes(84, 0), le32(0xAAAA),
              le32(0xBBBB), le32(2), le64(0x100000001)}),
         [] {
             return stub<mock::MockWlxGeofenceServiceCallback>([](auto& m) {
                 EXPECT_CALL(
                     m, gnssGeofenceBreachCb(1, ElementsAre(9), Field(&WlxLocation::int32Field1, 3),
                                             2, 0x100000001))
                     .WillOnce([](auto&&...) { return ok(); });
             });
         },
         nullptr},
        {"startFlpSession_long_above_2_32", 6,
         cat({le32(1), le32(2), le64(0x123456789), le32(4), le32(5), le32(6), le32(7)}),
         [] {
             return stub<mock::MockWlxFlpService>([](auto& m) {
                 EXPECT_CALL(m, startFlpSession(1, 2, 0x123456789, 4, 5, 6, 7, _))
                     .WillOnce([](auto, auto, auto, auto, auto, auto, auto, int32_t* r) {
                         *r = 11;
                         return ok();
                     });
             });
         },
         [](const SpAIBinder& b) {
             int32_t r = 0;
             ScopedAStatus s = SharedRefBase::make<BpWlxFlpService>(b)->startFlpSession(
                 1, 2, 0x123456789, 4, 5, 6, 7, &r);
             EXPECT_EQ(r, 11);
             return s;
         }},
        {"pushBSWWANDB_empty_lists", 2, cat({le32(0), le32(1), le32(0), le32(2), le32(3)}),
         [] {
             return stub<mock::MockWlxWWANDBReceiver>([](auto& m) {
                 EXPECT_CALL(m, pushBSWWANDB(IsEmpty(), 1, IsEmpty(), 2, 3))
                     .WillOnce([](auto&&...) { return ok(); });
             });
         },
         [](const SpAIBinder& b) {
             return SharedRefBase::make<BpWlxWWANDBReceiver>(b)->pushBSWWANDB({}, 1, {}, 2, 3);
         }},
        {"pushAPWiFiDB_empty_lists", 2, cat({le32(0), le32(1), le32(0), le32(2), le32(3), le32(1)}),
         [] {
             return stub<mock::MockWlxWiFiDBReceiver>([](auto& m) {
                 EXPECT_CALL(m, pushAPWiFiDB(IsEmpty(), 1, IsEmpty(), 2, 3, true))
                     .WillOnce([](auto&&...) { return ok(); });
             });
         },
         [](const SpAIBinder& b) {
             return SharedRefBase::make<BpWlxWiFiDBReceiver>(b)->pushAPWiFiDB({}, 1, {}, 2, 3,
                                                                              true);
         }},
        {"bsListUpdateCallback_byte_minus_1", 2,
         cat({le32(1), le32(1), kDefaultBsInfo, le32(4), le32(-1), le32(1),
              kDefaultMergedLocation}),
         [] {
             return stub<mock::MockWlxWWANDBReceiverCallback>([](auto& m) {
                 EXPECT_CALL(m, bsListUpdateCallback(testing::SizeIs(1), 4, int8_t(-1), _))
                     .WillOnce([](auto&&...) { return ok(); });
             });
         },
         [](const SpAIBinder& b) {
             return SharedRefBase::make<BpWlxWWANDBReceiverCallback>(b)->bsListUpdateCallback(
                 {WlxBsInfo{}}, 4, -1, WlxMergedLocation{});
         }},
        {"apListUpdateCallback", 1,
         cat({le32(1), le32(1), kDefaultApInfo, le32(2), le32(3), le32(1), kDefaultMergedLocation,
              le32(1)}),
         [] {
             return stub<mock::MockWlxWiFiDBReceiverCallback>([](auto& m) {
                 EXPECT_CALL(m, apListUpdateCallback(testing::SizeIs(1), 2, WlxWifiDBListStatus(3),
                                                     _, true))
                     .WillOnce([](auto&&...) { return ok(); });
             });
         },
         [](const SpAIBinder& b) {
             return SharedRefBase::make<BpWlxWiFiDBReceiverCallback>(b)->apListUpdateCallback(
                 {WlxApInfo{}}, 2, WlxWifiDBListStatus(3), WlxMergedLocation{}, true);
         }},
        {"apObsLocDataUpdateCallback_empty", 1, cat({le32(0), le32(5), le32(77)}),
         [] {
             return stub<mock::MockWlxWiFiDBProviderCallback>([](auto& m) {
                 EXPECT_CALL(m, apObsLocDataUpdateCallback(IsEmpty(), 5, WlxWifiDBListStatus(77)))
                     .WillOnce([](auto&&...) { return ok(); });
             });
         },
         [](const SpAIBinder& b) {
             return SharedRefBase::make<BpWlxWiFiDBProviderCallback>(b)->apObsLocDataUpdateCallback(
                 {}, 5, WlxWifiDBListStatus(77));
         }},
        {"turnOnModule", 3, cat({le32(3), le32(100)}),
         [] {
             return stub<mock::MockWlxTrelmSubscriptionCallback>([](auto& m) {
                 EXPECT_CALL(m, turnOnModule(WlxSubscriptionDataItemId(3), 100))
                     .WillOnce([](auto...) { return ok(); });
             });
         },
         [](const SpAIBinder& b) {
             return SharedRefBase::make<BpWlxTrelmSubscriptionCallback>(b)->turnOnModule(
                 WlxSubscriptionDataItemId(3), 100);
         }},
        {"updateSubscribe_unnamed_value", 5, cat({le32(2), le32(1), le32(999), le32(1)}),
         [] {
             return stub<mock::MockWlxTrelmSubscriptionCallback>([](auto& m) {
                 EXPECT_CALL(m, updateSubscribe(ElementsAre(WlxSubscriptionDataItemId(1),
                                                            WlxSubscriptionDataItemId(999)),
                                                true))
                     .WillOnce([](auto&&...) { return ok(); });
             });
         },
         [](const SpAIBinder& b) {
             return SharedRefBase::make<BpWlxTrelmSubscriptionCallback>(b)->updateSubscribe(
                 {WlxSubscriptionDataItemId(1), WlxSubscriptionDataItemId(999)}, true);
         }},
        {"requestData_empty", 1, le32(0),
         [] {
             return stub<mock::MockWlxTrelmSubscriptionCallback>([](auto& m) {
                 EXPECT_CALL(m, requestData(IsEmpty())).WillOnce([](auto&&...) { return ok(); });
             });
         },
         [](const SpAIBinder& b) {
             return SharedRefBase::make<BpWlxTrelmSubscriptionCallback>(b)->requestData({});
         }},
        {"setGnssSvTypeConfig_unnamed_value", 7, cat({le32(3), {0x01, 0x7f, 0xfb, 0x00}}),
         [] {
             return stub<mock::MockWlxGnssConfigService>([](auto& m) {
                 EXPECT_CALL(m, setGnssSvTypeConfig(ElementsAre(WlxGnssConstellationType(1),
                                                                WlxGnssConstellationType(0x7f),
                                                                WlxGnssConstellationType(-5))))
                     .WillOnce([](auto&&...) { return ok(); });
             });
         },
         [](const SpAIBinder& b) {
             return SharedRefBase::make<BpWlxGnssConfigService>(b)->setGnssSvTypeConfig(
                 {WlxGnssConstellationType(1), WlxGnssConstellationType(0x7f),
                  WlxGnssConstellationType(-5)});
         }},
        {"enableRTKNtripStream_newer_record", 2,
         cat({le32(1),
              framed(cat({wireString("caster"), wireString("mount"), wireString(""),
                          wireString("pw"), le32(2101), le32(1), le32(0), le32(0xCCCC)})),
              le32(1)}),
         [] {
             return stub<mock::MockWlxGnssConfigService>([](auto& m) {
                 EXPECT_CALL(
                     m, enableRTKNtripStream(
                            testing::AllOf(Field(&WlxNtripConnectionParams::stringField1, "caster"),
                                           Field(&WlxNtripConnectionParams::int32Field5, 2101),
                                           Field(&WlxNtripConnectionParams::boolField6, true)),
                            true))
                     .WillOnce([](auto&&...) { return ok(); });
             });
         },
         nullptr},
        {"setUserConsent_newer_record", 3,
         cat({le32(1), framed(cat({le32(1), le32(2), le32(3), le64(4), le32(5), le64(-1)})),
              le32(1)}),
         [] {
             return stub<mock::MockWlxMivekTrackingCallback>([](auto& m) {
                 EXPECT_CALL(m, setUserConsent(Field(&WlxMivekSessionParams::int32Field5, 5), true))
                     .WillOnce([](auto&&...) { return ok(); });
             });
         },
         nullptr},
    };
}

class GnssBodyTest : public testing::TestWithParam<BodyRow> {};

TEST_P(GnssBodyTest, StubDecodesTheRequest) {
    const BodyRow& row = GetParam();
    Stub s = row.makeStub();
    Bytes reply;
    EXPECT_EQ(rawCall(s.binder, row.code, row.request, &reply), STATUS_OK);
    EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 4), le32(0));
}

TEST_P(GnssBodyTest, ProxySendsTheRequest) {
    const BodyRow& row = GetParam();
    if (!row.call) GTEST_SKIP() << "written by a newer peer";
    Stub s = row.makeStub();
    binder_ndk::testing::TransactionRecorder recorder;
    EXPECT_TRUE(row.call(s.binder).isOk());
    auto sent = recorder.transactions();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, row.code);
    EXPECT_EQ(sent[0].body, row.request);
}

INSTANTIATE_TEST_SUITE_P(Rows, GnssBodyTest, testing::ValuesIn(BodyRows()),
                         [](const testing::TestParamInfo<BodyRow>& info) {
                             return std::string(info.param.name);
                         });

struct RefusalRow {
    const char* name;
    std::function<Stub()> makeStub;  // strict, expecting nothing
    transaction_code_t code;
    Bytes request;
    binder_status_t status;
};

void PrintTo(const RefusalRow& row, std::ostream* os) { *os << row.name; }

template <typename M>
Stub strict() {
    return stub<M>([](auto&) {});
}

std::vector<RefusalRow> RefusalRows() {
    const Bytes doubles = cat({le64(0), le64(0), le64(0)});
    return {
        {"addGeofence_cut_after_third_double", strict<mock::MockWlxGeofenceService>, 1,
         cat({le32(7), doubles}), STATUS_NOT_ENOUGH_DATA},
        {"cinfoInject_cut_after_fourth_int", strict<mock::MockWlxRilInfoMonitor>, 2,
         cat({le32(1), le32(2), le32(3), le32(4)}), STATUS_NOT_ENOUGH_DATA},
        {"niSuplInit_null", strict<mock::MockWlxRilInfoMonitor>, 4, le32(-1),
         STATUS_UNEXPECTED_NULL},
        {"trelmConfigCallback_null", strict<mock::MockWlxTrelmConfigCallback>, 1, le32(-1),
         STATUS_UNEXPECTED_NULL},
        {"wwan_statusUpdateCallback_null", strict<mock::MockWlxWWANDBReceiverCallback>, 4,
         cat({le32(1), le32(-1)}), STATUS_UNEXPECTED_NULL},
        {"wifi_statusUpdateCallback_null", strict<mock::MockWlxWiFiDBReceiverCallback>, 4,
         cat({le32(1), le32(-1)}), STATUS_UNEXPECTED_NULL},
        {"record_marker0", strict<mock::MockWlxFlpServiceCallback>, 3,
         cat({le32(0), kDefaultLocation}), STATUS_UNEXPECTED_NULL},
        {"list_element_marker0", strict<mock::MockWlxTrelmProviderCallback>, 3,
         cat({le32(1), le32(0)}), STATUS_UNEXPECTED_NULL},
        {"bsListUpdateCallback_location_marker0", strict<mock::MockWlxWWANDBReceiverCallback>, 2,
         cat({le32(0), le32(4), le32(-1), le32(0), kDefaultMergedLocation}),
         STATUS_UNEXPECTED_NULL},
        {"int_array_negative_count", strict<mock::MockWlxGeofenceServiceCallback>, 1,
         cat({le32(1), le32(-1), le32(0)}), STATUS_UNEXPECTED_NULL},
        {"constellation_array_negative_count", strict<mock::MockWlxGnssConfigServiceCallback>, 1,
         le32(-1), STATUS_UNEXPECTED_NULL},
        {"constellation_array_too_long", strict<mock::MockWlxGnssConfigService>, 7,
         cat({le32(5), {1, 2, 3, 4}}), STATUS_BAD_VALUE},
    };
}

class GnssRefusalTest : public testing::TestWithParam<RefusalRow> {};

TEST_P(GnssRefusalTest, StubAnswersTheReadErrorWithoutCallingTheImplementation) {
    const RefusalRow& row = GetParam();
    Stub s = row.makeStub();
    EXPECT_EQ(rawCall(s.binder, row.code, row.request, nullptr), row.status);
}

INSTANTIATE_TEST_SUITE_P(Rows, GnssRefusalTest, testing::ValuesIn(RefusalRows()),
                         [](const testing::TestParamInfo<RefusalRow>& info) {
                             return std::string(info.param.name);
                         });

TEST(GnssEmptyStrings, AreAccepted) {
    Stub s = stub<mock::MockWlxRilInfoMonitor>(
        [](auto& m) { EXPECT_CALL(m, niSuplInit("")).WillOnce([](auto&) { return ok(); }); });
    EXPECT_EQ(rawCall(s.binder, 4, wireString(""), nullptr), STATUS_OK);
}

// A peer answering a service-specific error.
FakePeer::Answer failWith(int32_t code) {
    return [code](transaction_code_t, const AParcel*, AParcel* out) {
        ScopedAStatus error = ScopedAStatus::fromServiceSpecificError(code);
        return AParcel_writeStatusHeader(out, error.get());
    };
}

TEST(GnssResults, AnErrorStatusLeavesTheCallersResultUnchanged) {
    FakePeer debug(IWlxDebugReportService::descriptor, failWith(3));
    WlxSystemStatusReports report;
    report.boolField1 = true;
    ScopedAStatus s = IWlxDebugReportService::fromBinder(debug.binder())->getReport(1, &report);
    EXPECT_EQ(s.getServiceSpecificError(), 3);
    EXPECT_TRUE(report.boolField1);

    FakePeer tracking(IWlxMivekTracking::descriptor, failWith(4));
    int32_t result = 42;
    s = IWlxMivekTracking::fromBinder(tracking.binder())
            ->requestLocationUpdates(WlxMivekSessionParams{}, &result);
    EXPECT_EQ(s.getServiceSpecificError(), 4);
    EXPECT_EQ(result, 42);
}

TEST(GnssResults, AskingMethodsReadNothingAfterTheStatus) {
    // A reply that ends after the status: any further read would fail.
    FakePeer config(IWlxGnssConfigService::descriptor, FakePeer::okWith({}));
    auto proxy = IWlxGnssConfigService::fromBinder(config.binder());
    EXPECT_TRUE(proxy->getGnssSvTypeConfig().isOk());
    EXPECT_TRUE(proxy->getRobustLocationConfig().isOk());
}

}  // namespace
}  // namespace gnss_test
