#pragma once

// Strict-mockable implementations of all 34 interfaces of the package: one
// gmock per stub base, for tests that check which method a request reaches.

#include <aidl/vendor/wlx/gnss/BnWlxAGnss.h>
#include <aidl/vendor/wlx/gnss/BnWlxAGnssCallback.h>
#include <aidl/vendor/wlx/gnss/BnWlxDebugReportService.h>
#include <aidl/vendor/wlx/gnss/BnWlxDebugReportServiceCallback.h>
#include <aidl/vendor/wlx/gnss/BnWlxEsStatusCallback.h>
#include <aidl/vendor/wlx/gnss/BnWlxEsStatusReceiver.h>
#include <aidl/vendor/wlx/gnss/BnWlxFlpService.h>
#include <aidl/vendor/wlx/gnss/BnWlxFlpServiceCallback.h>
#include <aidl/vendor/wlx/gnss/BnWlxGeocoder.h>
#include <aidl/vendor/wlx/gnss/BnWlxGeocoderCallback.h>
#include <aidl/vendor/wlx/gnss/BnWlxGeofenceService.h>
#include <aidl/vendor/wlx/gnss/BnWlxGeofenceServiceCallback.h>
#include <aidl/vendor/wlx/gnss/BnWlxGnss.h>
#include <aidl/vendor/wlx/gnss/BnWlxGnssConfigService.h>
#include <aidl/vendor/wlx/gnss/BnWlxGnssConfigServiceCallback.h>
#include <aidl/vendor/wlx/gnss/BnWlxGnssNi.h>
#include <aidl/vendor/wlx/gnss/BnWlxGnssNiCallback.h>
#include <aidl/vendor/wlx/gnss/BnWlxMivekTracking.h>
#include <aidl/vendor/wlx/gnss/BnWlxMivekTrackingCallback.h>
#include <aidl/vendor/wlx/gnss/BnWlxRilInfoMonitor.h>
#include <aidl/vendor/wlx/gnss/BnWlxTrelmConfig.h>
#include <aidl/vendor/wlx/gnss/BnWlxTrelmConfigCallback.h>
#include <aidl/vendor/wlx/gnss/BnWlxTrelmProvider.h>
#include <aidl/vendor/wlx/gnss/BnWlxTrelmProviderCallback.h>
#include <aidl/vendor/wlx/gnss/BnWlxTrelmSubscription.h>
#include <aidl/vendor/wlx/gnss/BnWlxTrelmSubscriptionCallback.h>
#include <aidl/vendor/wlx/gnss/BnWlxWWANDBProvider.h>
#include <aidl/vendor/wlx/gnss/BnWlxWWANDBProviderCallback.h>
#include <aidl/vendor/wlx/gnss/BnWlxWWANDBReceiver.h>
#include <aidl/vendor/wlx/gnss/BnWlxWWANDBReceiverCallback.h>
#include <aidl/vendor/wlx/gnss/BnWlxWiFiDBProvider.h>
#include <aidl/vendor/wlx/gnss/BnWlxWiFiDBProviderCallback.h>
#include <aidl/vendor/wlx/gnss/BnWlxWiFiDBReceiver.h>
#include <aidl/vendor/wlx/gnss/BnWlxWiFiDBReceiverCallback.h>
#include <aidl/vendor/wlx/gnss/BpWlxAGnss.h>
#include <aidl/vendor/wlx/gnss/BpWlxAGnssCallback.h>
#include <aidl/vendor/wlx/gnss/BpWlxDebugReportService.h>
#include <aidl/vendor/wlx/gnss/BpWlxDebugReportServiceCallback.h>
#include <aidl/vendor/wlx/gnss/BpWlxEsStatusCallback.h>
#include <aidl/vendor/wlx/gnss/BpWlxEsStatusReceiver.h>
#include <aidl/vendor/wlx/gnss/BpWlxFlpService.h>
#include <aidl/vendor/wlx/gnss/BpWlxFlpServiceCallback.h>
#include <aidl/vendor/wlx/gnss/BpWlxGeocoder.h>
#include <aidl/vendor/wlx/gnss/BpWlxGeocoderCallback.h>
#include <aidl/vendor/wlx/gnss/BpWlxGeofenceService.h>
#include <aidl/vendor/wlx/gnss/BpWlxGeofenceServiceCallback.h>
#include <aidl/vendor/wlx/gnss/BpWlxGnss.h>
#include <aidl/vendor/wlx/gnss/BpWlxGnssConfigService.h>
#include <aidl/vendor/wlx/gnss/BpWlxGnssConfigServiceCallback.h>
#include <aidl/vendor/wlx/gnss/BpWlxGnssNi.h>
#include <aidl/vendor/wlx/gnss/BpWlxGnssNiCallback.h>
#include <aidl/vendor/wlx/gnss/BpWlxMivekTracking.h>
#include <aidl/vendor/wlx/gnss/BpWlxMivekTrackingCallback.h>
#include <aidl/vendor/wlx/gnss/BpWlxRilInfoMonitor.h>
#include <aidl/vendor/wlx/gnss/BpWlxTrelmConfig.h>
#include <aidl/vendor/wlx/gnss/BpWlxTrelmConfigCallback.h>
#include <aidl/vendor/wlx/gnss/BpWlxTrelmProvider.h>
#include <aidl/vendor/wlx/gnss/BpWlxTrelmProviderCallback.h>
#include <aidl/vendor/wlx/gnss/BpWlxTrelmSubscription.h>
#include <aidl/vendor/wlx/gnss/BpWlxTrelmSubscriptionCallback.h>
#include <aidl/vendor/wlx/gnss/BpWlxWWANDBProvider.h>
#include <aidl/vendor/wlx/gnss/BpWlxWWANDBProviderCallback.h>
#include <aidl/vendor/wlx/gnss/BpWlxWWANDBReceiver.h>
#include <aidl/vendor/wlx/gnss/BpWlxWWANDBReceiverCallback.h>
#include <aidl/vendor/wlx/gnss/BpWlxWiFiDBProvider.h>
#include <aidl/vendor/wlx/gnss/BpWlxWiFiDBProviderCallback.h>
#include <aidl/vendor/wlx/gnss/BpWlxWiFiDBReceiver.h>
#include <aidl/vendor/wlx/gnss/BpWlxWiFiDBReceiverCallback.h>
#include <gmock/gmock.h>

namespace gnss_test::mock {

using namespace ::aidl::vendor::wlx::gnss;  // NOLINT: the package's types
using ndk::ScopedAStatus;

class MockWlxAGnss : public BnWlxAGnss {
  public:
    MOCK_METHOD(ScopedAStatus, dataConnClosedExt, (WlxAGnssType, bool*), (override));
    MOCK_METHOD(ScopedAStatus, dataConnFailedExt, (WlxAGnssType, bool*), (override));
    MOCK_METHOD(ScopedAStatus, dataConnOpenExt,
                (const std::string&, WlxApnType, WlxAGnssType, bool*), (override));
    MOCK_METHOD(ScopedAStatus, setCallbackExt, (const std::shared_ptr<IWlxAGnssCallback>&),
                (override));
};

class MockWlxAGnssCallback : public BnWlxAGnssCallback {
  public:
    MOCK_METHOD(ScopedAStatus, locAidlAgnssStatusIpV4Cb, (const WlxAGnssStatusIpV4&), (override));
    MOCK_METHOD(ScopedAStatus, locAidlAgnssStatusIpV6Cb, (const WlxAGnssStatusIpV6&), (override));
};

class MockWlxDebugReportService : public BnWlxDebugReportService {
  public:
    MOCK_METHOD(ScopedAStatus, deinit, (bool*), (override));
    MOCK_METHOD(ScopedAStatus, getReport, (int32_t, WlxSystemStatusReports*), (override));
    MOCK_METHOD(ScopedAStatus, init, (bool*), (override));
    MOCK_METHOD(ScopedAStatus, registerDovraStatusListener,
                (const std::shared_ptr<IWlxDebugReportServiceCallback>&), (override));
    MOCK_METHOD(ScopedAStatus, unregisterDovraStatusListener, (), (override));
    MOCK_METHOD(ScopedAStatus, getDovraStatus, (), (override));
};

class MockWlxDebugReportServiceCallback : public BnWlxDebugReportServiceCallback {
  public:
    MOCK_METHOD(ScopedAStatus, onDovraStatusChanged, (const WlxDovraStatus&), (override));
};

class MockWlxEsStatusCallback : public BnWlxEsStatusCallback {
  public:
    MOCK_METHOD(ScopedAStatus, onEsStatusChanged, (bool), (override));
};

class MockWlxEsStatusReceiver : public BnWlxEsStatusReceiver {
  public:
    MOCK_METHOD(ScopedAStatus, setCallback, (const std::shared_ptr<IWlxEsStatusCallback>&, bool*),
                (override));
};

class MockWlxFlpService : public BnWlxFlpService {
  public:
    MOCK_METHOD(ScopedAStatus, deleteAidingData, (int64_t), (override));
    MOCK_METHOD(ScopedAStatus, getAllBatchedLocations, (int32_t, int32_t*), (override));
    MOCK_METHOD(ScopedAStatus, getAllSupportedFeatures, (int32_t*), (override));
    MOCK_METHOD(ScopedAStatus, getMaxPowerAllocated, (), (override));
    MOCK_METHOD(ScopedAStatus, init, (const std::shared_ptr<IWlxFlpServiceCallback>&, bool*),
                (override));
    MOCK_METHOD(ScopedAStatus, startFlpSession,
                (int32_t, int32_t, int64_t, int32_t, int32_t, int32_t, int32_t, int32_t*),
                (override));
    MOCK_METHOD(ScopedAStatus, stopFlpSession, (int32_t, int32_t*), (override));
    MOCK_METHOD(ScopedAStatus, updateFlpSession,
                (int32_t, int32_t, int64_t, int32_t, int32_t, int32_t, int32_t, int32_t*),
                (override));
    MOCK_METHOD(ScopedAStatus, updateDovraThrottle, (bool), (override));
};

class MockWlxFlpServiceCallback : public BnWlxFlpServiceCallback {
  public:
    MOCK_METHOD(ScopedAStatus, gnssBatchingStatusCb,
                (const WlxBatchStatusInfo&, const std::vector<int32_t>&), (override));
    MOCK_METHOD(ScopedAStatus, gnssLocationBatchingCb,
                (const WlxBatchOptions&, const std::vector<WlxLocation>&), (override));
    MOCK_METHOD(ScopedAStatus, gnssLocationTrackingCb, (const WlxLocation&), (override));
    MOCK_METHOD(ScopedAStatus, gnssMaxPowerAllocatedCb, (int32_t), (override));
};

class MockWlxGeocoder : public BnWlxGeocoder {
  public:
    MOCK_METHOD(ScopedAStatus, setCallback, (const std::shared_ptr<IWlxGeocoderCallback>&),
                (override));
    MOCK_METHOD(ScopedAStatus, injectLocationAndAddr, (const WlxLocation&, const WlxAddress&),
                (override));
};

class MockWlxGeocoderCallback : public BnWlxGeocoderCallback {
  public:
    MOCK_METHOD(ScopedAStatus, getAddrFromLocationCb, (const WlxLocation&), (override));
};

class MockWlxGeofenceService : public BnWlxGeofenceService {
  public:
    MOCK_METHOD(ScopedAStatus, addGeofence,
                (int32_t, double, double, double, int32_t, int32_t, int32_t, int32_t, int32_t),
                (override));
    MOCK_METHOD(ScopedAStatus, init, (const std::shared_ptr<IWlxGeofenceServiceCallback>&, bool*),
                (override));
    MOCK_METHOD(ScopedAStatus, pauseGeofence, (int32_t), (override));
    MOCK_METHOD(ScopedAStatus, removeGeofence, (int32_t), (override));
    MOCK_METHOD(ScopedAStatus, resumeGeofence, (int32_t, int32_t), (override));
    MOCK_METHOD(ScopedAStatus, updateGeofence, (int32_t, int32_t, int32_t), (override));
};

class MockWlxGeofenceServiceCallback : public BnWlxGeofenceServiceCallback {
  public:
    MOCK_METHOD(ScopedAStatus, gnssAddGeofencesCb,
                (int32_t, const std::vector<int32_t>&, const std::vector<int32_t>&), (override));
    MOCK_METHOD(ScopedAStatus, gnssGeofenceBreachCb,
                (int32_t, const std::vector<int32_t>&, const WlxLocation&, int32_t, int64_t),
                (override));
    MOCK_METHOD(ScopedAStatus, gnssGeofenceStatusCb, (int32_t, int32_t), (override));
    MOCK_METHOD(ScopedAStatus, gnssPauseGeofencesCb,
                (int32_t, const std::vector<int32_t>&, const std::vector<int32_t>&), (override));
    MOCK_METHOD(ScopedAStatus, gnssRemoveGeofencesCb,
                (int32_t, const std::vector<int32_t>&, const std::vector<int32_t>&), (override));
    MOCK_METHOD(ScopedAStatus, gnssResumeGeofencesCb,
                (int32_t, const std::vector<int32_t>&, const std::vector<int32_t>&), (override));
};

class MockWlxGnss : public BnWlxGnss {
  public:
    MOCK_METHOD(ScopedAStatus, getExtensionWlxAGnss, (std::shared_ptr<IWlxAGnss>*), (override));
    MOCK_METHOD(ScopedAStatus, getExtensionWlxDebugReportService,
                (std::shared_ptr<IWlxDebugReportService>*), (override));
    MOCK_METHOD(ScopedAStatus, getExtensionWlxFlpService, (std::shared_ptr<IWlxFlpService>*),
                (override));
    MOCK_METHOD(ScopedAStatus, getExtensionWlxGeofenceService,
                (std::shared_ptr<IWlxGeofenceService>*), (override));
    MOCK_METHOD(ScopedAStatus, getExtensionWlxGnssConfigService,
                (std::shared_ptr<IWlxGnssConfigService>*), (override));
    MOCK_METHOD(ScopedAStatus, getExtensionWlxGnssNi, (std::shared_ptr<IWlxGnssNi>*), (override));
    MOCK_METHOD(ScopedAStatus, getExtensionWlxTrelmConfig, (std::shared_ptr<IWlxTrelmConfig>*),
                (override));
    MOCK_METHOD(ScopedAStatus, getExtensionWlxTrelmFusedProvider,
                (std::shared_ptr<IWlxTrelmProvider>*), (override));
    MOCK_METHOD(ScopedAStatus, getExtensionWlxTrelmNetworkProvider,
                (std::shared_ptr<IWlxTrelmProvider>*), (override));
    MOCK_METHOD(ScopedAStatus, getExtensionWlxTrelmSubscription,
                (std::shared_ptr<IWlxTrelmSubscription>*), (override));
    MOCK_METHOD(ScopedAStatus, getExtensionWlxRilInfoMonitor,
                (std::shared_ptr<IWlxRilInfoMonitor>*), (override));
    MOCK_METHOD(ScopedAStatus, getExtensionWlxWWANDBProvider,
                (std::shared_ptr<IWlxWWANDBProvider>*), (override));
    MOCK_METHOD(ScopedAStatus, getExtensionWlxWWANDBReceiver,
                (std::shared_ptr<IWlxWWANDBReceiver>*), (override));
    MOCK_METHOD(ScopedAStatus, getExtensionWlxWiFiDBProvider,
                (std::shared_ptr<IWlxWiFiDBProvider>*), (override));
    MOCK_METHOD(ScopedAStatus, getExtensionWlxWiFiDBReceiver,
                (std::shared_ptr<IWlxWiFiDBReceiver>*), (override));
    MOCK_METHOD(ScopedAStatus, getExtensionWlxGeocoder, (std::shared_ptr<IWlxGeocoder>*),
                (override));
    MOCK_METHOD(ScopedAStatus, getExtensionWlxEsStatusReceiver,
                (std::shared_ptr<IWlxEsStatusReceiver>*), (override));
    MOCK_METHOD(ScopedAStatus, getExtensionWlxMivekTracking, (std::shared_ptr<IWlxMivekTracking>*),
                (override));
};

class MockWlxGnssConfigService : public BnWlxGnssConfigService {
  public:
    MOCK_METHOD(ScopedAStatus, disableRTKNtripStream, (), (override));
    MOCK_METHOD(ScopedAStatus, enableRTKNtripStream, (const WlxNtripConnectionParams&, bool),
                (override));
    MOCK_METHOD(ScopedAStatus, getGnssSvTypeConfig, (), (override));
    MOCK_METHOD(ScopedAStatus, getRobustLocationConfig, (), (override));
    MOCK_METHOD(ScopedAStatus, init, (const std::shared_ptr<IWlxGnssConfigServiceCallback>&, bool*),
                (override));
    MOCK_METHOD(ScopedAStatus, resetGnssSvTypeConfig, (), (override));
    MOCK_METHOD(ScopedAStatus, setGnssSvTypeConfig, (const std::vector<WlxGnssConstellationType>&),
                (override));
    MOCK_METHOD(ScopedAStatus, setRobustLocationConfig, (bool, bool), (override));
    MOCK_METHOD(ScopedAStatus, updateNTRIPGGAConsent, (bool), (override));
};

class MockWlxGnssConfigServiceCallback : public BnWlxGnssConfigServiceCallback {
  public:
    MOCK_METHOD(ScopedAStatus, getGnssSvTypeConfigCb,
                (const std::vector<WlxGnssConstellationType>&), (override));
    MOCK_METHOD(ScopedAStatus, getRobustLocationConfigCb, (const WlxRobustLocationInfo&),
                (override));
};

class MockWlxGnssNi : public BnWlxGnssNi {
  public:
    MOCK_METHOD(ScopedAStatus, respond, (int32_t, WlxGnssUserResponseType), (override));
    MOCK_METHOD(ScopedAStatus, setVendorCallback, (const std::shared_ptr<IWlxGnssNiCallback>&),
                (override));
};

class MockWlxGnssNiCallback : public BnWlxGnssNiCallback {
  public:
    MOCK_METHOD(ScopedAStatus, gnssCapabilitiesCb, (int32_t), (override));
    MOCK_METHOD(ScopedAStatus, niNotifyCbExt, (const WlxGnssNiNotification&), (override));
};

class MockWlxMivekTracking : public BnWlxMivekTracking {
  public:
    MOCK_METHOD(ScopedAStatus, setCallback,
                (const std::shared_ptr<IWlxMivekTrackingCallback>&, int32_t*), (override));
    MOCK_METHOD(ScopedAStatus, requestLocationUpdates, (const WlxMivekSessionParams&, int32_t*),
                (override));
    MOCK_METHOD(ScopedAStatus, removeLocationUpdates, (const WlxMivekSessionParams&, int32_t*),
                (override));
};

class MockWlxMivekTrackingCallback : public BnWlxMivekTrackingCallback {
  public:
    MOCK_METHOD(ScopedAStatus, requestLocationUpdatesCb, (const WlxMivekSessionParams&),
                (override));
    MOCK_METHOD(ScopedAStatus, removeLocationUpdatesCb, (const WlxMivekSessionParams&), (override));
    MOCK_METHOD(ScopedAStatus, setUserConsent, (const WlxMivekSessionParams&, bool), (override));
};

class MockWlxRilInfoMonitor : public BnWlxRilInfoMonitor {
  public:
    MOCK_METHOD(ScopedAStatus, chargerStatusInject, (int32_t), (override));
    MOCK_METHOD(ScopedAStatus, cinfoInject, (int32_t, int32_t, int32_t, int32_t, bool), (override));
    MOCK_METHOD(ScopedAStatus, init, (), (override));
    MOCK_METHOD(ScopedAStatus, niSuplInit, (const std::string&), (override));
    MOCK_METHOD(ScopedAStatus, oosInform, (), (override));
};

class MockWlxTrelmConfig : public BnWlxTrelmConfig {
  public:
    MOCK_METHOD(ScopedAStatus, init, (const std::shared_ptr<IWlxTrelmConfigCallback>&, bool*),
                (override));
    MOCK_METHOD(ScopedAStatus, readConfig, (bool*), (override));
};

class MockWlxTrelmConfigCallback : public BnWlxTrelmConfigCallback {
  public:
    MOCK_METHOD(ScopedAStatus, trelmConfigCallback, (const std::string&), (override));
};

class MockWlxTrelmProvider : public BnWlxTrelmProvider {
  public:
    MOCK_METHOD(ScopedAStatus, deinit, (), (override));
    MOCK_METHOD(ScopedAStatus, init, (const std::shared_ptr<IWlxTrelmProviderCallback>&, bool*),
                (override));
    MOCK_METHOD(ScopedAStatus, onAddRequest, (const WlxTrelmRequest&, bool*), (override));
    MOCK_METHOD(ScopedAStatus, onDisable, (bool*), (override));
    MOCK_METHOD(ScopedAStatus, onEnable, (bool*), (override));
    MOCK_METHOD(ScopedAStatus, onRemoveRequest, (const WlxTrelmRequest&, bool*), (override));
};

class MockWlxTrelmProviderCallback : public BnWlxTrelmProviderCallback {
  public:
    MOCK_METHOD(ScopedAStatus, onLocationChanged, (const WlxTrelmLocation&), (override));
    MOCK_METHOD(ScopedAStatus, onStatusChanged, (WlxTrelmProviderStatus), (override));
    MOCK_METHOD(ScopedAStatus, onLocationsChanged, (const std::vector<WlxTrelmLocation>&),
                (override));
};

class MockWlxTrelmSubscription : public BnWlxTrelmSubscription {
  public:
    MOCK_METHOD(ScopedAStatus, batteryLevelUpdate, (const WlxBatteryLevelDataItem&), (override));
    MOCK_METHOD(ScopedAStatus, boolDataItemUpdate, (const std::vector<WlxBoolDataItem>&),
                (override));
    MOCK_METHOD(ScopedAStatus, btClassicScanDataInject, (const WlxBtDeviceScanDetailsDataItem&),
                (override));
    MOCK_METHOD(ScopedAStatus, btleScanDataInject, (const WlxBtLeDeviceScanDetailsDataItem&),
                (override));
    MOCK_METHOD(ScopedAStatus, cellCdmaUpdate, (const WlxCellCdmaDataItem&), (override));
    MOCK_METHOD(ScopedAStatus, cellGwUpdate, (const WlxCellGwDataItem&), (override));
    MOCK_METHOD(ScopedAStatus, cellLteUpdate, (const WlxCellLteDataItem&), (override));
    MOCK_METHOD(ScopedAStatus, cellOooUpdate, (const WlxCellOooDataItem&), (override));
    MOCK_METHOD(ScopedAStatus, deinit, (), (override));
    MOCK_METHOD(ScopedAStatus, init, (const std::shared_ptr<IWlxTrelmSubscriptionCallback>&, bool*),
                (override));
    MOCK_METHOD(ScopedAStatus, networkinfoUpdate, (const WlxNetworkInfoDataItem&), (override));
    MOCK_METHOD(ScopedAStatus, powerConnectStatusUpdate, (const WlxPowerConnectStatusDataItem&),
                (override));
    MOCK_METHOD(ScopedAStatus, screenStatusUpdate, (const WlxScreenStatusDataItem&), (override));
    MOCK_METHOD(ScopedAStatus, serviceStateUpdate, (const WlxServiceStateDataItem&), (override));
    MOCK_METHOD(ScopedAStatus, serviceinfoUpdate, (const WlxRilServiceInfoDataItem&), (override));
    MOCK_METHOD(ScopedAStatus, shutdownUpdate, (), (override));
    MOCK_METHOD(ScopedAStatus, stringDataItemUpdate, (const WlxStringDataItem&), (override));
    MOCK_METHOD(ScopedAStatus, timeChangeUpdate, (const WlxTimeChangeDataItem&), (override));
    MOCK_METHOD(ScopedAStatus, timezoneChangeUpdate, (const WlxTimeZoneChangeDataItem&),
                (override));
    MOCK_METHOD(ScopedAStatus, wifiSupplicantStatusUpdate, (const WlxWifiSupplicantStatusDataItem&),
                (override));
};

class MockWlxTrelmSubscriptionCallback : public BnWlxTrelmSubscriptionCallback {
  public:
    MOCK_METHOD(ScopedAStatus, requestData, (const std::vector<WlxSubscriptionDataItemId>&),
                (override));
    MOCK_METHOD(ScopedAStatus, turnOffModule, (WlxSubscriptionDataItemId), (override));
    MOCK_METHOD(ScopedAStatus, turnOnModule, (WlxSubscriptionDataItemId, int32_t), (override));
    MOCK_METHOD(ScopedAStatus, unsubscribeAll, (), (override));
    MOCK_METHOD(ScopedAStatus, updateSubscribe,
                (const std::vector<WlxSubscriptionDataItemId>&, bool), (override));
    MOCK_METHOD(ScopedAStatus, boolDataItemUpdate, (const std::vector<WlxBoolDataItem>&),
                (override));
};

class MockWlxWWANDBProvider : public BnWlxWWANDBProvider {
  public:
    MOCK_METHOD(ScopedAStatus, init, (const std::shared_ptr<IWlxWWANDBProviderCallback>&, bool*),
                (override));
    MOCK_METHOD(ScopedAStatus, registerWWANDBProvider,
                (const std::shared_ptr<IWlxWWANDBProviderCallback>&), (override));
    MOCK_METHOD(ScopedAStatus, sendBSObsLocDataRequest, (), (override));
    MOCK_METHOD(ScopedAStatus, unregisterWWANDBProvider, (), (override));
};

class MockWlxWWANDBProviderCallback : public BnWlxWWANDBProviderCallback {
  public:
    MOCK_METHOD(ScopedAStatus, attachVmOnCallback, (), (override));
    MOCK_METHOD(ScopedAStatus, bsObsLocDataUpdateCallback,
                (const std::vector<WlxBSObsData>&, int32_t, int8_t), (override));
    MOCK_METHOD(ScopedAStatus, serviceRequestCallback, (), (override));
};

class MockWlxWWANDBReceiver : public BnWlxWWANDBReceiver {
  public:
    MOCK_METHOD(ScopedAStatus, init, (const std::shared_ptr<IWlxWWANDBReceiverCallback>&, bool*),
                (override));
    MOCK_METHOD(ScopedAStatus, pushBSWWANDB,
                (const std::vector<WlxBsLocationData>&, int32_t,
                 const std::vector<WlxBsSpecialInfo>&, int32_t, int32_t),
                (override));
    MOCK_METHOD(ScopedAStatus, registerWWANDBUpdater,
                (const std::shared_ptr<IWlxWWANDBReceiverCallback>&), (override));
    MOCK_METHOD(ScopedAStatus, sendBSListRequest, (int32_t), (override));
    MOCK_METHOD(ScopedAStatus, unregisterWWANDBUpdater, (), (override));
};

class MockWlxWWANDBReceiverCallback : public BnWlxWWANDBReceiverCallback {
  public:
    MOCK_METHOD(ScopedAStatus, attachVmOnCallback, (), (override));
    MOCK_METHOD(ScopedAStatus, bsListUpdateCallback,
                (const std::vector<WlxBsInfo>&, int32_t, int8_t, const WlxMergedLocation&),
                (override));
    MOCK_METHOD(ScopedAStatus, serviceRequestCallback, (), (override));
    MOCK_METHOD(ScopedAStatus, statusUpdateCallback, (bool, const std::string&), (override));
};

class MockWlxWiFiDBProvider : public BnWlxWiFiDBProvider {
  public:
    MOCK_METHOD(ScopedAStatus, init, (const std::shared_ptr<IWlxWiFiDBProviderCallback>&, bool*),
                (override));
    MOCK_METHOD(ScopedAStatus, registerWiFiDBProvider,
                (const std::shared_ptr<IWlxWiFiDBProviderCallback>&), (override));
    MOCK_METHOD(ScopedAStatus, sendAPObsLocDataRequest, (), (override));
    MOCK_METHOD(ScopedAStatus, unregisterWiFiDBProvider, (), (override));
};

class MockWlxWiFiDBProviderCallback : public BnWlxWiFiDBProviderCallback {
  public:
    MOCK_METHOD(ScopedAStatus, apObsLocDataUpdateCallback,
                (const std::vector<WlxApObsData>&, int32_t, WlxWifiDBListStatus), (override));
    MOCK_METHOD(ScopedAStatus, attachVmOnCallback, (), (override));
    MOCK_METHOD(ScopedAStatus, serviceRequestCallback, (), (override));
};

class MockWlxWiFiDBReceiver : public BnWlxWiFiDBReceiver {
  public:
    MOCK_METHOD(ScopedAStatus, init, (const std::shared_ptr<IWlxWiFiDBReceiverCallback>&, bool*),
                (override));
    MOCK_METHOD(ScopedAStatus, pushAPWiFiDB,
                (const std::vector<WlxApLocationData>&, int32_t,
                 const std::vector<WlxApSpecialInfo>&, int32_t, int32_t, bool),
                (override));
    MOCK_METHOD(ScopedAStatus, registerWiFiDBUpdater,
                (const std::shared_ptr<IWlxWiFiDBReceiverCallback>&), (override));
    MOCK_METHOD(ScopedAStatus, sendAPListRequest, (int32_t), (override));
    MOCK_METHOD(ScopedAStatus, sendScanListRequest, (), (override));
    MOCK_METHOD(ScopedAStatus, unregisterWiFiDBUpdater, (), (override));
};

class MockWlxWiFiDBReceiverCallback : public BnWlxWiFiDBReceiverCallback {
  public:
    MOCK_METHOD(ScopedAStatus, apListUpdateCallback,
                (const std::vector<WlxApInfo>&, int32_t, WlxWifiDBListStatus,
                 const WlxMergedLocation&, bool),
                (override));
    MOCK_METHOD(ScopedAStatus, attachVmOnCallback, (), (override));
    MOCK_METHOD(ScopedAStatus, serviceRequestCallback, (), (override));
    MOCK_METHOD(ScopedAStatus, statusUpdateCallback, (bool, const std::string&), (override));
};

}  // namespace gnss_test::mock
