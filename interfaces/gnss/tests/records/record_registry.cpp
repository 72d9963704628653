#include "record_registry.h"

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

namespace gnss_records {

namespace {

template <typename R>
RecordOps OpsOf() {
    return {
        [](const AParcel* in, AParcel* out) {
            R record;
            binder_status_t status = record.readFromParcel(in);
            return status == STATUS_OK ? record.writeToParcel(out) : status;
        },
        [](AParcel* out) { return R{}.writeToParcel(out); },
        [](const AParcel* in) {
            R record;
            return record.readFromParcel(in);
        },
    };
}

}  // namespace

const std::map<std::string, RecordOps>& GeneratedRecords() {
    using namespace aidl::vendor::wlx::gnss;
    static const std::map<std::string, RecordOps> kOps = {
        {"WlxLocation", OpsOf<WlxLocation>()},
        {"WlxLocationExtended", OpsOf<WlxLocationExtended>()},
        {"WlxGnssSvUsedInPosition", OpsOf<WlxGnssSvUsedInPosition>()},
        {"WlxMergedLocation", OpsOf<WlxMergedLocation>()},
        {"WlxTime", OpsOf<WlxTime>()},
        {"WlxApTimeStamp", OpsOf<WlxApTimeStamp>()},
        {"WlxTrelmLocation", OpsOf<WlxTrelmLocation>()},
        {"WlxTrelmRequest", OpsOf<WlxTrelmRequest>()},
        {"WlxRobustLocationInfo", OpsOf<WlxRobustLocationInfo>()},
        {"WlxAddress", OpsOf<WlxAddress>()},
        {"WlxBatchOptions", OpsOf<WlxBatchOptions>()},
        {"WlxBatchStatusInfo", OpsOf<WlxBatchStatusInfo>()},
        {"WlxAGnssStatusIpV4", OpsOf<WlxAGnssStatusIpV4>()},
        {"WlxAGnssStatusIpV6", OpsOf<WlxAGnssStatusIpV6>()},
        {"WlxGnssNiNotification", OpsOf<WlxGnssNiNotification>()},
        {"WlxNtripConnectionParams", OpsOf<WlxNtripConnectionParams>()},
        {"WlxMivekSessionParams", OpsOf<WlxMivekSessionParams>()},
        {"WlxDovraStatus", OpsOf<WlxDovraStatus>()},
        {"WlxSystemStatusReports", OpsOf<WlxSystemStatusReports>()},
        {"WlxSystemStatusLocation", OpsOf<WlxSystemStatusLocation>()},
        {"WlxSystemStatusTimeAndClock", OpsOf<WlxSystemStatusTimeAndClock>()},
        {"WlxSystemStatusXoState", OpsOf<WlxSystemStatusXoState>()},
        {"WlxSystemStatusErrRecovery", OpsOf<WlxSystemStatusErrRecovery>()},
        {"WlxSystemStatusInjectedPosition", OpsOf<WlxSystemStatusInjectedPosition>()},
        {"WlxSystemStatusBestPosition", OpsOf<WlxSystemStatusBestPosition>()},
        {"WlxSystemStatusDovra", OpsOf<WlxSystemStatusDovra>()},
        {"WlxSystemStatusEphemeris", OpsOf<WlxSystemStatusEphemeris>()},
        {"WlxSystemStatusSvHealth", OpsOf<WlxSystemStatusSvHealth>()},
        {"WlxSystemStatusPdr", OpsOf<WlxSystemStatusPdr>()},
        {"WlxSystemStatusNavData", OpsOf<WlxSystemStatusNavData>()},
        {"WlxSystemStatusNav", OpsOf<WlxSystemStatusNav>()},
        {"WlxSystemStatusPositionFailure", OpsOf<WlxSystemStatusPositionFailure>()},
        {"WlxSystemStatusRfAndParams", OpsOf<WlxSystemStatusRfAndParams>()},
        {"WlxBatteryLevelDataItem", OpsOf<WlxBatteryLevelDataItem>()},
        {"WlxBoolDataItem", OpsOf<WlxBoolDataItem>()},
        {"WlxBtDeviceScanDetailsDataItem", OpsOf<WlxBtDeviceScanDetailsDataItem>()},
        {"WlxBtLeDeviceScanDetailsDataItem", OpsOf<WlxBtLeDeviceScanDetailsDataItem>()},
        {"WlxCellCdmaDataItem", OpsOf<WlxCellCdmaDataItem>()},
        {"WlxCellGwDataItem", OpsOf<WlxCellGwDataItem>()},
        {"WlxCellLteDataItem", OpsOf<WlxCellLteDataItem>()},
        {"WlxCellOooDataItem", OpsOf<WlxCellOooDataItem>()},
        {"WlxNetworkInfoDataItem", OpsOf<WlxNetworkInfoDataItem>()},
        {"WlxPowerConnectStatusDataItem", OpsOf<WlxPowerConnectStatusDataItem>()},
        {"WlxRilServiceInfoDataItem", OpsOf<WlxRilServiceInfoDataItem>()},
        {"WlxScreenStatusDataItem", OpsOf<WlxScreenStatusDataItem>()},
        {"WlxServiceStateDataItem", OpsOf<WlxServiceStateDataItem>()},
        {"WlxStringDataItem", OpsOf<WlxStringDataItem>()},
        {"WlxTimeChangeDataItem", OpsOf<WlxTimeChangeDataItem>()},
        {"WlxTimeZoneChangeDataItem", OpsOf<WlxTimeZoneChangeDataItem>()},
        {"WlxWifiSupplicantStatusDataItem", OpsOf<WlxWifiSupplicantStatusDataItem>()},
        {"WlxApObsData", OpsOf<WlxApObsData>()},
        {"WlxApCellInfo", OpsOf<WlxApCellInfo>()},
        {"WlxApScanData", OpsOf<WlxApScanData>()},
        {"WlxApRangingData", OpsOf<WlxApRangingData>()},
        {"WlxApRangingScanResult", OpsOf<WlxApRangingScanResult>()},
        {"WlxApLocationData", OpsOf<WlxApLocationData>()},
        {"WlxApSpecialInfo", OpsOf<WlxApSpecialInfo>()},
        {"WlxApInfo", OpsOf<WlxApInfo>()},
        {"WlxBSObsData", OpsOf<WlxBSObsData>()},
        {"WlxBsCellInfo", OpsOf<WlxBsCellInfo>()},
        {"WlxBsLocationData", OpsOf<WlxBsLocationData>()},
        {"WlxBsSpecialInfo", OpsOf<WlxBsSpecialInfo>()},
        {"WlxBsInfo", OpsOf<WlxBsInfo>()},
    };
    return kOps;
}

}  // namespace gnss_records
