/*
 * Declares one overloaded function that copies a generated AIDL record into the protobuf-lite
 * message of the same name, so both forms of the same data can be compared in the bench. Each
 * overload pairs a type from aidl::vendor::wlx::gnss with its namesake in gnss_bench, and the
 * compiler picks the overload from the argument types, with no runtime tag or lookup. The record
 * is only read through a const reference, and the result goes into a message that the caller
 * creates and keeps. The overloads return nothing, so a caller gets no status to check after a
 * conversion.
 */
#pragma once

// Generated records into the equivalent protobuf-lite messages of the bench.

#include <aidl/vendor/wlx/gnss/WlxAGnssStatusIpV4.h>
#include <aidl/vendor/wlx/gnss/WlxAGnssStatusIpV6.h>
#include <aidl/vendor/wlx/gnss/WlxAddress.h>
#include <aidl/vendor/wlx/gnss/WlxApCellInfo.h>
#include <aidl/vendor/wlx/gnss/WlxApInfo.h>
#include <aidl/vendor/wlx/gnss/WlxApLocationData.h>
#include <aidl/vendor/wlx/gnss/WlxApObsData.h>
#include <aidl/vendor/wlx/gnss/WlxApRangingData.h>
#include <aidl/vendor/wlx/gnss/WlxApRangingScanResult.h>
#include <aidl/vendor/wlx/gnss/WlxApScanData.h>
#include <aidl/vendor/wlx/gnss/WlxApSpecialInfo.h>
#include <aidl/vendor/wlx/gnss/WlxApTimeStamp.h>
#include <aidl/vendor/wlx/gnss/WlxBSObsData.h>
#include <aidl/vendor/wlx/gnss/WlxBatchOptions.h>
#include <aidl/vendor/wlx/gnss/WlxBatchStatusInfo.h>
#include <aidl/vendor/wlx/gnss/WlxBatteryLevelDataItem.h>
#include <aidl/vendor/wlx/gnss/WlxBoolDataItem.h>
#include <aidl/vendor/wlx/gnss/WlxBsCellInfo.h>
#include <aidl/vendor/wlx/gnss/WlxBsInfo.h>
#include <aidl/vendor/wlx/gnss/WlxBsLocationData.h>
#include <aidl/vendor/wlx/gnss/WlxBsSpecialInfo.h>
#include <aidl/vendor/wlx/gnss/WlxBtDeviceScanDetailsDataItem.h>
#include <aidl/vendor/wlx/gnss/WlxBtLeDeviceScanDetailsDataItem.h>
#include <aidl/vendor/wlx/gnss/WlxCellCdmaDataItem.h>
#include <aidl/vendor/wlx/gnss/WlxCellGwDataItem.h>
#include <aidl/vendor/wlx/gnss/WlxCellLteDataItem.h>
#include <aidl/vendor/wlx/gnss/WlxCellOooDataItem.h>
#include <aidl/vendor/wlx/gnss/WlxDovraStatus.h>
#include <aidl/vendor/wlx/gnss/WlxGnssNiNotification.h>
#include <aidl/vendor/wlx/gnss/WlxGnssSvUsedInPosition.h>
#include <aidl/vendor/wlx/gnss/WlxLocation.h>
#include <aidl/vendor/wlx/gnss/WlxLocationExtended.h>
#include <aidl/vendor/wlx/gnss/WlxMergedLocation.h>
#include <aidl/vendor/wlx/gnss/WlxMivekSessionParams.h>
#include <aidl/vendor/wlx/gnss/WlxNetworkInfoDataItem.h>
#include <aidl/vendor/wlx/gnss/WlxNtripConnectionParams.h>
#include <aidl/vendor/wlx/gnss/WlxPowerConnectStatusDataItem.h>
#include <aidl/vendor/wlx/gnss/WlxRilServiceInfoDataItem.h>
#include <aidl/vendor/wlx/gnss/WlxRobustLocationInfo.h>
#include <aidl/vendor/wlx/gnss/WlxScreenStatusDataItem.h>
#include <aidl/vendor/wlx/gnss/WlxServiceStateDataItem.h>
#include <aidl/vendor/wlx/gnss/WlxStringDataItem.h>
#include <aidl/vendor/wlx/gnss/WlxSystemStatusBestPosition.h>
#include <aidl/vendor/wlx/gnss/WlxSystemStatusDovra.h>
#include <aidl/vendor/wlx/gnss/WlxSystemStatusEphemeris.h>
#include <aidl/vendor/wlx/gnss/WlxSystemStatusErrRecovery.h>
#include <aidl/vendor/wlx/gnss/WlxSystemStatusInjectedPosition.h>
#include <aidl/vendor/wlx/gnss/WlxSystemStatusLocation.h>
#include <aidl/vendor/wlx/gnss/WlxSystemStatusNav.h>
#include <aidl/vendor/wlx/gnss/WlxSystemStatusNavData.h>
#include <aidl/vendor/wlx/gnss/WlxSystemStatusPdr.h>
#include <aidl/vendor/wlx/gnss/WlxSystemStatusPositionFailure.h>
#include <aidl/vendor/wlx/gnss/WlxSystemStatusReports.h>
#include <aidl/vendor/wlx/gnss/WlxSystemStatusRfAndParams.h>
#include <aidl/vendor/wlx/gnss/WlxSystemStatusSvHealth.h>
#include <aidl/vendor/wlx/gnss/WlxSystemStatusTimeAndClock.h>
#include <aidl/vendor/wlx/gnss/WlxSystemStatusXoState.h>
#include <aidl/vendor/wlx/gnss/WlxTime.h>
#include <aidl/vendor/wlx/gnss/WlxTimeChangeDataItem.h>
#include <aidl/vendor/wlx/gnss/WlxTimeZoneChangeDataItem.h>
#include <aidl/vendor/wlx/gnss/WlxTrelmLocation.h>
#include <aidl/vendor/wlx/gnss/WlxTrelmRequest.h>
#include <aidl/vendor/wlx/gnss/WlxWifiSupplicantStatusDataItem.h>

#include "gnss_records.pb.h"

// These overloads sit in the global namespace, while their argument types live in
// aidl::vendor::wlx::gnss and gnss_bench, so argument-dependent lookup does not find them. A
// template that calls ToProto(r, &m) on dependent types must therefore be defined after this
// header is included. A function named ToProto in an inner namespace would also hide the whole set
// from unqualified calls made there.
void ToProto(const aidl::vendor::wlx::gnss::WlxLocation& r, gnss_bench::WlxLocation* m);
// AIDL parcelables have no inheritance between them, so an extended record cannot slip into the
// plain WlxLocation overload and lose its extra fields. It matches this overload or the call does
// not compile.
void ToProto(const aidl::vendor::wlx::gnss::WlxLocationExtended& r,
             gnss_bench::WlxLocationExtended* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxGnssSvUsedInPosition& r,
             gnss_bench::WlxGnssSvUsedInPosition* m);
// Taking the message as a raw pointer suits protobuf's own accessors: the pointer returned by a
// mutable_ or add_ call can be passed straight in, so a message nested in another one can be
// filled in place without a temporary and a copy. The parent message keeps ownership in that case.
void ToProto(const aidl::vendor::wlx::gnss::WlxMergedLocation& r, gnss_bench::WlxMergedLocation* m);
// Both arguments must agree. A WlxTime record with a WlxApTimeStamp message, for example, matches
// neither this overload nor the next one, so mixing up the two time types is a compile error and
// not a wrong result.
void ToProto(const aidl::vendor::wlx::gnss::WlxTime& r, gnss_bench::WlxTime* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxApTimeStamp& r, gnss_bench::WlxApTimeStamp* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxTrelmLocation& r, gnss_bench::WlxTrelmLocation* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxTrelmRequest& r, gnss_bench::WlxTrelmRequest* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxRobustLocationInfo& r,
             gnss_bench::WlxRobustLocationInfo* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxAddress& r, gnss_bench::WlxAddress* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxBatchOptions& r, gnss_bench::WlxBatchOptions* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxBatchStatusInfo& r,
             gnss_bench::WlxBatchStatusInfo* m);
// The IPv4 and IPv6 statuses are unrelated types with an overload each. Code that learns the
// address family at run time has to branch and build the right record before it calls, because
// overload choice is fixed at compile time.
void ToProto(const aidl::vendor::wlx::gnss::WlxAGnssStatusIpV4& r,
             gnss_bench::WlxAGnssStatusIpV4* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxAGnssStatusIpV6& r,
             gnss_bench::WlxAGnssStatusIpV6* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxGnssNiNotification& r,
             gnss_bench::WlxGnssNiNotification* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxNtripConnectionParams& r,
             gnss_bench::WlxNtripConnectionParams* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxMivekSessionParams& r,
             gnss_bench::WlxMivekSessionParams* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxDovraStatus& r, gnss_bench::WlxDovraStatus* m);
// The WlxSystemStatus records share a name prefix but no base type, so there is no overload that
// accepts any status record. Code that handles several of them needs one call for each concrete
// type, or a template instantiated for each.
void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusReports& r,
             gnss_bench::WlxSystemStatusReports* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusLocation& r,
             gnss_bench::WlxSystemStatusLocation* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusTimeAndClock& r,
             gnss_bench::WlxSystemStatusTimeAndClock* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusXoState& r,
             gnss_bench::WlxSystemStatusXoState* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusErrRecovery& r,
             gnss_bench::WlxSystemStatusErrRecovery* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusInjectedPosition& r,
             gnss_bench::WlxSystemStatusInjectedPosition* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusBestPosition& r,
             gnss_bench::WlxSystemStatusBestPosition* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusDovra& r,
             gnss_bench::WlxSystemStatusDovra* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusEphemeris& r,
             gnss_bench::WlxSystemStatusEphemeris* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusSvHealth& r,
             gnss_bench::WlxSystemStatusSvHealth* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusPdr& r,
             gnss_bench::WlxSystemStatusPdr* m);
// WlxSystemStatusNavData and WlxSystemStatusNav differ by one word but are separate records with
// separate messages. Keep the suffix the same on both sides when editing either declaration.
void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusNavData& r,
             gnss_bench::WlxSystemStatusNavData* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusNav& r,
             gnss_bench::WlxSystemStatusNav* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusPositionFailure& r,
             gnss_bench::WlxSystemStatusPositionFailure* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusRfAndParams& r,
             gnss_bench::WlxSystemStatusRfAndParams* m);
// The data item records are also independent types, so a mixed collection of items cannot be
// converted through one common reference. Each item must be in its concrete type at the call.
void ToProto(const aidl::vendor::wlx::gnss::WlxBatteryLevelDataItem& r,
             gnss_bench::WlxBatteryLevelDataItem* m);
// The argument is the record type, not a bare bool. A plain value has to be put in a
// WlxBoolDataItem first, and the same holds for a std::string and WlxStringDataItem.
void ToProto(const aidl::vendor::wlx::gnss::WlxBoolDataItem& r, gnss_bench::WlxBoolDataItem* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxBtDeviceScanDetailsDataItem& r,
             gnss_bench::WlxBtDeviceScanDetailsDataItem* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxBtLeDeviceScanDetailsDataItem& r,
             gnss_bench::WlxBtLeDeviceScanDetailsDataItem* m);
// The four cell records, Cdma, Gw, Lte and Ooo, each have their own message, so a caller settles
// which kind of cell it holds before it gets here.
void ToProto(const aidl::vendor::wlx::gnss::WlxCellCdmaDataItem& r,
             gnss_bench::WlxCellCdmaDataItem* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxCellGwDataItem& r, gnss_bench::WlxCellGwDataItem* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxCellLteDataItem& r,
             gnss_bench::WlxCellLteDataItem* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxCellOooDataItem& r,
             gnss_bench::WlxCellOooDataItem* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxNetworkInfoDataItem& r,
             gnss_bench::WlxNetworkInfoDataItem* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxPowerConnectStatusDataItem& r,
             gnss_bench::WlxPowerConnectStatusDataItem* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxRilServiceInfoDataItem& r,
             gnss_bench::WlxRilServiceInfoDataItem* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxScreenStatusDataItem& r,
             gnss_bench::WlxScreenStatusDataItem* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxServiceStateDataItem& r,
             gnss_bench::WlxServiceStateDataItem* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxStringDataItem& r, gnss_bench::WlxStringDataItem* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxTimeChangeDataItem& r,
             gnss_bench::WlxTimeChangeDataItem* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxTimeZoneChangeDataItem& r,
             gnss_bench::WlxTimeZoneChangeDataItem* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxWifiSupplicantStatusDataItem& r,
             gnss_bench::WlxWifiSupplicantStatusDataItem* m);
// The Ap records that follow have near twins among the Bs records further down, such as
// WlxApCellInfo and WlxBsCellInfo. The two families do not convert into each other's messages.
void ToProto(const aidl::vendor::wlx::gnss::WlxApObsData& r, gnss_bench::WlxApObsData* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxApCellInfo& r, gnss_bench::WlxApCellInfo* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxApScanData& r, gnss_bench::WlxApScanData* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxApRangingData& r, gnss_bench::WlxApRangingData* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxApRangingScanResult& r,
             gnss_bench::WlxApRangingScanResult* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxApLocationData& r, gnss_bench::WlxApLocationData* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxApSpecialInfo& r, gnss_bench::WlxApSpecialInfo* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxApInfo& r, gnss_bench::WlxApInfo* m);
// This name is spelled with a capital BS, unlike the WlxBs names after it. The spelling is the
// same in the AIDL header, the record type and the message type, so a change of case in only one
// of them breaks the build.
void ToProto(const aidl::vendor::wlx::gnss::WlxBSObsData& r, gnss_bench::WlxBSObsData* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxBsCellInfo& r, gnss_bench::WlxBsCellInfo* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxBsLocationData& r, gnss_bench::WlxBsLocationData* m);
void ToProto(const aidl::vendor::wlx::gnss::WlxBsSpecialInfo& r, gnss_bench::WlxBsSpecialInfo* m);
// A new record needs its AIDL include, a message of the same name in gnss_records.pb.h, a
// declaration here and a definition with exactly this signature. If the definition differs, say by
// dropping the const on r, it becomes a further overload, and calls that resolve to the declared
// one compile but fail at link time.
void ToProto(const aidl::vendor::wlx::gnss::WlxBsInfo& r, gnss_bench::WlxBsInfo* m);
