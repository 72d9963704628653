// The record cases worth pinning by hand: default bytes, refused markers,
// older and newer peers, nullable lists and nested lists.

#include <aidl/vendor/wlx/gnss/WlxAGnssType.h>
#include <aidl/vendor/wlx/gnss/WlxApObsData.h>
#include <aidl/vendor/wlx/gnss/WlxApScanData.h>
#include <aidl/vendor/wlx/gnss/WlxBSObsData.h>
#include <aidl/vendor/wlx/gnss/WlxLocationExtended.h>
#include <aidl/vendor/wlx/gnss/WlxMergedLocation.h>
#include <aidl/vendor/wlx/gnss/WlxNetworkInfoDataItem.h>
#include <aidl/vendor/wlx/gnss/WlxSystemStatusNavData.h>
#include <aidl/vendor/wlx/gnss/WlxSystemStatusReports.h>
#include <aidl/vendor/wlx/gnss/WlxSystemStatusRfAndParams.h>
#include <aidl/vendor/wlx/gnss/WlxTime.h>
#include <aidl/vendor/wlx/gnss/WlxTrelmLocation.h>
#include <gtest/gtest.h>

#include "binder_ndk/testing/BinderAccess.h"
#include "record_encoder.h"
#include "wire_bytes.h"

namespace gnss_records {
namespace {

using namespace aidl::vendor::wlx::gnss;
using binder_ndk_test::cat;
using binder_ndk_test::le32;
using binder_ndk_test::le64;
using binder_ndk_test::wireString;

ndk::ScopedAParcel parcelOf(const Bytes& bytes) {
    ndk::ScopedAParcel p(AParcel_create());
    if (!bytes.empty()) AParcel_unmarshal(p.get(), bytes.data(), bytes.size());
    AParcel_setDataPosition(p.get(), 0);
    return p;
}

template <typename R>
Bytes written(const R& record) {
    ndk::ScopedAParcel p(AParcel_create());
    EXPECT_EQ(record.writeToParcel(p.get()), STATUS_OK);
    return binder_ndk::testing::parcelBytes(p.get());
}

template <typename R>
binder_status_t readBytes(const Bytes& bytes, R* record, int32_t* end = nullptr) {
    ndk::ScopedAParcel p = parcelOf(bytes);
    binder_status_t status = record->readFromParcel(p.get());
    if (end != nullptr) *end = AParcel_getDataPosition(p.get());
    return status;
}

Bytes zeros(size_t n) { return Bytes(n, 0); }

TEST(RecordEdgeTest, DefaultTimeAndApObservationBytes) {
    EXPECT_EQ(written(WlxTime{}), cat({le32(20), zeros(16)}));

    // A default merged location: WlxLocation (92) behind its marker, two ints,
    // an empty byte array, false, 0.0f, two empty strings.
    const Bytes location = cat({le32(1), le32(92), zeros(88)});
    const Bytes merged = cat(
        {location, le32(0), le32(0), le32(0), le32(0), le32(0), wireString(""), wireString("")});
    const Bytes mergedFramed = cat({le32(int32_t(merged.size() + 4)), merged});
    const Bytes cell = cat({le32(24), zeros(20)});
    const Bytes body = cat({le64(0), le32(1), mergedFramed, le32(0), le32(1), cell, le32(0),
                            le32(0), le32(0), le32(-1)});
    EXPECT_EQ(written(WlxApObsData{}), cat({le32(int32_t(body.size() + 4)), body}));
}

TEST(RecordEdgeTest, NestedRecordsWithMarkerZeroAreRefusedBeforeLaterFields) {
    // WlxMergedLocation: marker 0 where `location` goes.
    WlxMergedLocation merged;
    merged.int32Field2 = 77;
    EXPECT_EQ(readBytes(cat({le32(16), le32(0), le32(5), le32(6)}), &merged),
              STATUS_UNEXPECTED_NULL);
    EXPECT_EQ(merged.int32Field2, 77);

    // WlxBSObsData: long, merged location, boolean, then marker 0 for bsCellInfo.
    Bytes obs = RecordEncoder().encode("WlxBSObsData", Fill{});
    const size_t cellMarker = 4 + 8 + 4 + size_t(int32At(obs, 16)) + 4;
    ASSERT_EQ(int32At(obs, cellMarker), 1);
    setInt32At(&obs, cellMarker, 0);
    WlxBSObsData bs;
    EXPECT_EQ(readBytes(obs, &bs), STATUS_UNEXPECTED_NULL);
}

TEST(RecordEdgeTest, OlderAndNewerPeers) {
    // WlxLocationExtended cut after int32Field1: the nested records stay default.
    WlxLocationExtended extended;
    int32_t end = 0;
    ASSERT_EQ(readBytes(cat({le32(8), le32(41), le32(1), le32(99)}), &extended, &end), STATUS_OK);
    EXPECT_EQ(end, 8);
    EXPECT_EQ(extended.int32Field1, 41);
    EXPECT_EQ(written(extended.apTimeStamp), written(WlxApTimeStamp{}));
    EXPECT_EQ(written(extended.svUsedInPosition), written(WlxGnssSvUsedInPosition{}));

    // WlxTrelmLocation with a 52nd field from a newer peer.
    Bytes trelm = written(WlxTrelmLocation{});
    ASSERT_EQ(int32At(trelm, 0), 232);
    Bytes newer = cat({trelm, le32(1)});
    setInt32At(&newer, 0, 236);
    WlxTrelmLocation read;
    ASSERT_EQ(readBytes(cat({newer, le32(7)}), &read, &end), STATUS_OK);
    EXPECT_EQ(end, 236);
    EXPECT_EQ(written(read), trelm);

    // WlxSystemStatusRfAndParams: the default writes -1 for both arrays; a
    // peer that ends at int64Field22 leaves them absent.
    Bytes rf = written(WlxSystemStatusRfAndParams{});
    EXPECT_EQ(int32At(rf, rf.size() - 8), -1);
    EXPECT_EQ(int32At(rf, rf.size() - 4), -1);
    WlxSystemStatusRfAndParams filled;
    filled.int64sField23 = std::vector<int64_t>{1, 2};
    filled.int64sField24 = std::vector<int64_t>{};
    Bytes withArrays = written(filled);
    Bytes older(withArrays.begin(), withArrays.end() - (4 + 16) - 4);
    setInt32At(&older, 0, int32_t(older.size()));
    WlxSystemStatusRfAndParams fromOlder;
    fromOlder.int64sField24 = std::vector<int64_t>{9};  // read in place: left as it was
    ASSERT_EQ(readBytes(older, &fromOlder), STATUS_OK);
    EXPECT_FALSE(fromOlder.int64sField23.has_value());
    EXPECT_EQ(fromOlder.int64sField24, std::vector<int64_t>{9});
    WlxSystemStatusRfAndParams back;
    ASSERT_EQ(readBytes(withArrays, &back), STATUS_OK);
    EXPECT_EQ(back.int64sField23, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(back.int64sField24, std::vector<int64_t>{});  // present and empty

    // WlxApScanData ending before stringField5; WlxNetworkInfoDataItem after stringField3.
    std::vector<size_t> ends;
    Bytes scan = RecordEncoder().encode("WlxApScanData", Fill{true}, &ends);
    setInt32At(&scan, 0, int32_t(ends[3]));
    WlxApScanData scanData;
    ASSERT_EQ(readBytes(scan, &scanData), STATUS_OK);
    EXPECT_EQ(scanData.stringField5, "");
    ends.clear();
    Bytes network = RecordEncoder().encode("WlxNetworkInfoDataItem", Fill{true}, &ends);
    setInt32At(&network, 0, int32_t(ends[2]));
    WlxNetworkInfoDataItem item;
    ASSERT_EQ(readBytes(network, &item), STATUS_OK);
    EXPECT_FALSE(item.stringField3.empty());
    EXPECT_EQ(written(item), RecordEncoder().encode("WlxNetworkInfoDataItem", Fill{true, true, 3}));
}

TEST(RecordEdgeTest, NavListsAndNullableRangingLists) {
    WlxSystemStatusNavData none;
    const Bytes times = cat({le32(1), le32(20), zeros(16), le32(1), le32(20), zeros(16)});
    EXPECT_EQ(written(none), cat({le32(4 + 48 + 4), times, le32(0)}));
    WlxSystemStatusNavData two;
    two.navList.resize(2);
    two.navList[1].int32Field1 = 5;
    const Bytes nav0 = cat({le32(1), le32(16), zeros(12)});
    const Bytes nav1 = cat({le32(1), le32(16), le32(5), zeros(8)});
    EXPECT_EQ(written(two), cat({le32(4 + 48 + 4 + 40), times, le32(2), nav0, nav1}));

    WlxApObsData obs;
    EXPECT_FALSE(obs.apRangingDataList.has_value());
    obs.apRangingDataList.emplace();
    obs.apRangingDataList->push_back(WlxApRangingData{});
    obs.apRangingDataList->push_back(std::nullopt);
    Bytes bytes = written(obs);
    const Bytes ranging = written(WlxApRangingData{});
    const Bytes tail = cat({le32(2), le32(1), ranging, le32(0)});
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(Bytes(bytes.end() - long(tail.size()), bytes.end()), tail);
    WlxApObsData back;
    ASSERT_EQ(readBytes(bytes, &back), STATUS_OK);
    ASSERT_TRUE(back.apRangingDataList.has_value());
    ASSERT_EQ(back.apRangingDataList->size(), 2u);
    EXPECT_TRUE((*back.apRangingDataList)[0].has_value());
    EXPECT_FALSE((*back.apRangingDataList)[1].has_value());
    // A ranging record's scan results: empty gives count 0; each result has size word 24.
    EXPECT_EQ(int32At(ranging, ranging.size() - 4), 0);
    EXPECT_EQ(int32At(written(WlxApRangingScanResult{}), 0), 24);
}

TEST(RecordEdgeTest, AListElementWithMarkerZeroMakesTheReportUnreadable) {
    WlxSystemStatusReports report;
    report.pdrList.resize(1);
    Bytes bytes = written(report);
    // boolField1, then counts 0 for the lists before pdrList, then count 1 and the marker.
    const size_t marker = 4 + 4 + 9 * 4 + 4;
    ASSERT_EQ(int32At(bytes, marker - 4), 1);
    ASSERT_EQ(int32At(bytes, marker), 1);
    setInt32At(&bytes, marker, 0);
    WlxSystemStatusReports back;
    EXPECT_EQ(readBytes(bytes, &back), STATUS_UNEXPECTED_NULL);
    // A report claiming 2^31 - 1 entries in a list is refused before any allocation.
    Bytes huge = written(WlxSystemStatusReports{});
    setInt32At(&huge, 8, 0x7fffffff);
    EXPECT_EQ(readBytes(huge, &back), STATUS_BAD_VALUE);
}

}  // namespace
}  // namespace gnss_records

namespace gnss_records {
namespace {

template <typename T>
int32_t writtenWidth(T value) {
    ndk::ScopedAParcel p(AParcel_create());
    EXPECT_EQ(ndk::AParcel_writeData(p.get(), value), STATUS_OK);
    return AParcel_getDataSize(p.get());
}

// Readers skip the end check over leading fixed-width fields by the widths
// the runtime states; those must be the widths its routines write.
TEST(RecordEdgeTest, StatedWireWidthsAreTheWrittenOnes) {
    EXPECT_EQ(writtenWidth(true), ndk::kWireSize<bool>);
    EXPECT_EQ(writtenWidth(int8_t{-1}), ndk::kWireSize<int8_t>);
    EXPECT_EQ(writtenWidth(char16_t{1}), ndk::kWireSize<char16_t>);
    EXPECT_EQ(writtenWidth(int32_t{1}), ndk::kWireSize<int32_t>);
    EXPECT_EQ(writtenWidth(int64_t{1}), ndk::kWireSize<int64_t>);
    EXPECT_EQ(writtenWidth(1.0f), ndk::kWireSize<float>);
    EXPECT_EQ(writtenWidth(1.0), ndk::kWireSize<double>);
    EXPECT_EQ(writtenWidth(aidl::vendor::wlx::gnss::WlxAGnssType::SUPL),
              ndk::kWireSize<aidl::vendor::wlx::gnss::WlxAGnssType>);
}

}  // namespace
}  // namespace gnss_records
