/*
 * Two lists that expand a macro of the caller's choice once per entry, so the same data becomes
 * test rows, fuzzer targets or seed files. They contain no code and include nothing: the type
 * names in the signatures are looked up where a list is expanded, so the user has to bring the
 * package's classes and namespace into view. Signatures stay in parentheses to pass as one macro
 * argument, and an empty one is written (). A method belongs in the first list and in its
 * interface's count in the second, and the test CountsMatchTheMethodTable compares the two.
 */
#pragma once

// The catalogue of vendor.wlx.gnss, written by hand: X(interface, method,
// code, (argument kinds..., result pointer)) per method in code order, and
// X(interface, descriptor, method count) per interface. Interface names are
// without their leading "I".

#define GNSS_CATALOGUE(X)                                                                         \
    X(WlxAGnss, dataConnClosedExt, 1, (WlxAGnssType, bool*))                                      \
    X(WlxAGnss, dataConnFailedExt, 2, (WlxAGnssType, bool*))                                      \
    X(WlxAGnss, dataConnOpenExt, 3, (const std::string&, WlxApnType, WlxAGnssType, bool*))        \
    X(WlxAGnss, setCallbackExt, 4, (const std::shared_ptr<IWlxAGnssCallback>&))                   \
    X(WlxAGnssCallback, locAidlAgnssStatusIpV4Cb, 1, (const WlxAGnssStatusIpV4&))                 \
    X(WlxAGnssCallback, locAidlAgnssStatusIpV6Cb, 2, (const WlxAGnssStatusIpV6&))                 \
    X(WlxDebugReportService, deinit, 1, (bool*))                                                  \
    X(WlxDebugReportService, getReport, 2, (int32_t, WlxSystemStatusReports*))                    \
    X(WlxDebugReportService, init, 3, (bool*))                                                    \
    X(WlxDebugReportService, registerDovraStatusListener, 4,                                      \
      (const std::shared_ptr<IWlxDebugReportServiceCallback>&))                                   \
    X(WlxDebugReportService, unregisterDovraStatusListener, 5, ())                                \
    X(WlxDebugReportService, getDovraStatus, 6, ())                                               \
    X(WlxDebugReportServiceCallback, onDovraStatusChanged, 1, (const WlxDovraStatus&))            \
    X(WlxEsStatusCallback, onEsStatusChanged, 1, (bool))                                          \
    X(WlxEsStatusReceiver, setCallback, 1, (const std::shared_ptr<IWlxEsStatusCallback>&, bool*)) \
    X(WlxFlpService, deleteAidingData, 1, (int64_t))                                              \
    X(WlxFlpService, getAllBatchedLocations, 2, (int32_t, int32_t*))                              \
    X(WlxFlpService, getAllSupportedFeatures, 3, (int32_t*))                                      \
    X(WlxFlpService, getMaxPowerAllocated, 4, ())                                                 \
    X(WlxFlpService, init, 5, (const std::shared_ptr<IWlxFlpServiceCallback>&, bool*))            \
    X(WlxFlpService, startFlpSession, 6,                                                          \
      (int32_t, int32_t, int64_t, int32_t, int32_t, int32_t, int32_t, int32_t*))                  \
    X(WlxFlpService, stopFlpSession, 7, (int32_t, int32_t*))                                      \
    X(WlxFlpService, updateFlpSession, 8,                                                         \
      (int32_t, int32_t, int64_t, int32_t, int32_t, int32_t, int32_t, int32_t*))                  \
    X(WlxFlpService, updateDovraThrottle, 9, (bool))                                              \
    X(WlxFlpServiceCallback, gnssBatchingStatusCb, 1,                                             \
      (const WlxBatchStatusInfo&, const std::vector<int32_t>&))                                   \
    X(WlxFlpServiceCallback, gnssLocationBatchingCb, 2,                                           \
      (const WlxBatchOptions&, const std::vector<WlxLocation>&))                                  \
    X(WlxFlpServiceCallback, gnssLocationTrackingCb, 3, (const WlxLocation&))                     \
    X(WlxFlpServiceCallback, gnssMaxPowerAllocatedCb, 4, (int32_t))                               \
    X(WlxGeocoder, setCallback, 1, (const std::shared_ptr<IWlxGeocoderCallback>&))                \
    X(WlxGeocoder, injectLocationAndAddr, 2, (const WlxLocation&, const WlxAddress&))             \
    X(WlxGeocoderCallback, getAddrFromLocationCb, 1, (const WlxLocation&))                        \
    X(WlxGeofenceService, addGeofence, 1,                                                         \
      (int32_t, double, double, double, int32_t, int32_t, int32_t, int32_t, int32_t))             \
    X(WlxGeofenceService, init, 2, (const std::shared_ptr<IWlxGeofenceServiceCallback>&, bool*))  \
    X(WlxGeofenceService, pauseGeofence, 3, (int32_t))                                            \
    X(WlxGeofenceService, removeGeofence, 4, (int32_t))                                           \
    X(WlxGeofenceService, resumeGeofence, 5, (int32_t, int32_t))                                  \
    X(WlxGeofenceService, updateGeofence, 6, (int32_t, int32_t, int32_t))                         \
    X(WlxGeofenceServiceCallback, gnssAddGeofencesCb, 1,                                          \
      (int32_t, const std::vector<int32_t>&, const std::vector<int32_t>&))                        \
    X(WlxGeofenceServiceCallback, gnssGeofenceBreachCb, 2,                                        \
      (int32_t, const std::vector<int32_t>&, const WlxLocation&, int32_t, int64_t))               \
    X(WlxGeofenceServiceCallback, gnssGeofenceStatusCb, 3, (int32_t, int32_t))                    \
    X(WlxGeofenceServiceCallback, gnssPauseGeofencesCb, 4,                                        \
      (int32_t, const std::vector<int32_t>&, const std::vector<int32_t>&))                        \
    X(WlxGeofenceServiceCallback, gnssRemoveGeofencesCb, 5,                                       \
      (int32_t, const std::vector<int32_t>&, const std::vector<int32_t>&))                        \
    X(WlxGeofenceServiceCallback, gnssResumeGeofencesCb, 6,                                       \
      (int32_t, const std::vector<int32_t>&, const std::vector<int32_t>&))                        \
    X(WlxGnss, getExtensionWlxAGnss, 1, (std::shared_ptr<IWlxAGnss>*))                            \
    X(WlxGnss, getExtensionWlxDebugReportService, 2, (std::shared_ptr<IWlxDebugReportService>*))  \
    X(WlxGnss, getExtensionWlxFlpService, 3, (std::shared_ptr<IWlxFlpService>*))                  \
    X(WlxGnss, getExtensionWlxGeofenceService, 4, (std::shared_ptr<IWlxGeofenceService>*))        \
    X(WlxGnss, getExtensionWlxGnssConfigService, 5, (std::shared_ptr<IWlxGnssConfigService>*))    \
    X(WlxGnss, getExtensionWlxGnssNi, 6, (std::shared_ptr<IWlxGnssNi>*))                          \
    X(WlxGnss, getExtensionWlxTrelmConfig, 7, (std::shared_ptr<IWlxTrelmConfig>*))                \
    X(WlxGnss, getExtensionWlxTrelmFusedProvider, 8, (std::shared_ptr<IWlxTrelmProvider>*))       \
    X(WlxGnss, getExtensionWlxTrelmNetworkProvider, 9, (std::shared_ptr<IWlxTrelmProvider>*))     \
    X(WlxGnss, getExtensionWlxTrelmSubscription, 10, (std::shared_ptr<IWlxTrelmSubscription>*))   \
    X(WlxGnss, getExtensionWlxRilInfoMonitor, 11, (std::shared_ptr<IWlxRilInfoMonitor>*))         \
    X(WlxGnss, getExtensionWlxWWANDBProvider, 12, (std::shared_ptr<IWlxWWANDBProvider>*))         \
    X(WlxGnss, getExtensionWlxWWANDBReceiver, 13, (std::shared_ptr<IWlxWWANDBReceiver>*))         \
    X(WlxGnss, getExtensionWlxWiFiDBProvider, 14, (std::shared_ptr<IWlxWiFiDBProvider>*))         \
    X(WlxGnss, getExtensionWlxWiFiDBReceiver, 15, (std::shared_ptr<IWlxWiFiDBReceiver>*))         \
    X(WlxGnss, getExtensionWlxGeocoder, 16, (std::shared_ptr<IWlxGeocoder>*))                     \
    X(WlxGnss, getExtensionWlxEsStatusReceiver, 17, (std::shared_ptr<IWlxEsStatusReceiver>*))     \
    X(WlxGnss, getExtensionWlxMivekTracking, 18, (std::shared_ptr<IWlxMivekTracking>*))           \
    X(WlxGnssConfigService, disableRTKNtripStream, 1, ())                                         \
    X(WlxGnssConfigService, enableRTKNtripStream, 2, (const WlxNtripConnectionParams&, bool))     \
    X(WlxGnssConfigService, getGnssSvTypeConfig, 3, ())                                           \
    X(WlxGnssConfigService, getRobustLocationConfig, 4, ())                                       \
    X(WlxGnssConfigService, init, 5,                                                              \
      (const std::shared_ptr<IWlxGnssConfigServiceCallback>&, bool*))                             \
    X(WlxGnssConfigService, resetGnssSvTypeConfig, 6, ())                                         \
    X(WlxGnssConfigService, setGnssSvTypeConfig, 7,                                               \
      (const std::vector<WlxGnssConstellationType>&))                                             \
    X(WlxGnssConfigService, setRobustLocationConfig, 8, (bool, bool))                             \
    X(WlxGnssConfigService, updateNTRIPGGAConsent, 9, (bool))                                     \
    X(WlxGnssConfigServiceCallback, getGnssSvTypeConfigCb, 1,                                     \
      (const std::vector<WlxGnssConstellationType>&))                                             \
    X(WlxGnssConfigServiceCallback, getRobustLocationConfigCb, 2, (const WlxRobustLocationInfo&)) \
    X(WlxGnssNi, respond, 1, (int32_t, WlxGnssUserResponseType))                                  \
    X(WlxGnssNi, setVendorCallback, 2, (const std::shared_ptr<IWlxGnssNiCallback>&))              \
    X(WlxGnssNiCallback, gnssCapabilitiesCb, 1, (int32_t))                                        \
    X(WlxGnssNiCallback, niNotifyCbExt, 2, (const WlxGnssNiNotification&))                        \
    X(WlxMivekTracking, setCallback, 1,                                                           \
      (const std::shared_ptr<IWlxMivekTrackingCallback>&, int32_t*))                              \
    X(WlxMivekTracking, requestLocationUpdates, 2, (const WlxMivekSessionParams&, int32_t*))      \
    X(WlxMivekTracking, removeLocationUpdates, 3, (const WlxMivekSessionParams&, int32_t*))       \
    X(WlxMivekTrackingCallback, requestLocationUpdatesCb, 1, (const WlxMivekSessionParams&))      \
    X(WlxMivekTrackingCallback, removeLocationUpdatesCb, 2, (const WlxMivekSessionParams&))       \
    X(WlxMivekTrackingCallback, setUserConsent, 3, (const WlxMivekSessionParams&, bool))          \
    X(WlxRilInfoMonitor, chargerStatusInject, 1, (int32_t))                                       \
    X(WlxRilInfoMonitor, cinfoInject, 2, (int32_t, int32_t, int32_t, int32_t, bool))              \
    X(WlxRilInfoMonitor, init, 3, ())                                                             \
    X(WlxRilInfoMonitor, niSuplInit, 4, (const std::string&))                                     \
    X(WlxRilInfoMonitor, oosInform, 5, ())                                                        \
    X(WlxTrelmConfig, init, 1, (const std::shared_ptr<IWlxTrelmConfigCallback>&, bool*))          \
    X(WlxTrelmConfig, readConfig, 2, (bool*))                                                     \
    X(WlxTrelmConfigCallback, trelmConfigCallback, 1, (const std::string&))                       \
    X(WlxTrelmProvider, deinit, 1, ())                                                            \
    X(WlxTrelmProvider, init, 2, (const std::shared_ptr<IWlxTrelmProviderCallback>&, bool*))      \
    X(WlxTrelmProvider, onAddRequest, 3, (const WlxTrelmRequest&, bool*))                         \
    X(WlxTrelmProvider, onDisable, 4, (bool*))                                                    \
    X(WlxTrelmProvider, onEnable, 5, (bool*))                                                     \
    X(WlxTrelmProvider, onRemoveRequest, 6, (const WlxTrelmRequest&, bool*))                      \
    X(WlxTrelmProviderCallback, onLocationChanged, 1, (const WlxTrelmLocation&))                  \
    X(WlxTrelmProviderCallback, onStatusChanged, 2, (WlxTrelmProviderStatus))                     \
    X(WlxTrelmProviderCallback, onLocationsChanged, 3, (const std::vector<WlxTrelmLocation>&))    \
    X(WlxTrelmSubscription, batteryLevelUpdate, 1, (const WlxBatteryLevelDataItem&))              \
    X(WlxTrelmSubscription, boolDataItemUpdate, 2, (const std::vector<WlxBoolDataItem>&))         \
    X(WlxTrelmSubscription, btClassicScanDataInject, 3, (const WlxBtDeviceScanDetailsDataItem&))  \
    X(WlxTrelmSubscription, btleScanDataInject, 4, (const WlxBtLeDeviceScanDetailsDataItem&))     \
    X(WlxTrelmSubscription, cellCdmaUpdate, 5, (const WlxCellCdmaDataItem&))                      \
    X(WlxTrelmSubscription, cellGwUpdate, 6, (const WlxCellGwDataItem&))                          \
    X(WlxTrelmSubscription, cellLteUpdate, 7, (const WlxCellLteDataItem&))                        \
    X(WlxTrelmSubscription, cellOooUpdate, 8, (const WlxCellOooDataItem&))                        \
    X(WlxTrelmSubscription, deinit, 9, ())                                                        \
    X(WlxTrelmSubscription, init, 10,                                                             \
      (const std::shared_ptr<IWlxTrelmSubscriptionCallback>&, bool*))                             \
    X(WlxTrelmSubscription, networkinfoUpdate, 11, (const WlxNetworkInfoDataItem&))               \
    X(WlxTrelmSubscription, powerConnectStatusUpdate, 12, (const WlxPowerConnectStatusDataItem&)) \
    X(WlxTrelmSubscription, screenStatusUpdate, 13, (const WlxScreenStatusDataItem&))             \
    X(WlxTrelmSubscription, serviceStateUpdate, 14, (const WlxServiceStateDataItem&))             \
    X(WlxTrelmSubscription, serviceinfoUpdate, 15, (const WlxRilServiceInfoDataItem&))            \
    X(WlxTrelmSubscription, shutdownUpdate, 16, ())                                               \
    X(WlxTrelmSubscription, stringDataItemUpdate, 17, (const WlxStringDataItem&))                 \
    X(WlxTrelmSubscription, timeChangeUpdate, 18, (const WlxTimeChangeDataItem&))                 \
    X(WlxTrelmSubscription, timezoneChangeUpdate, 19, (const WlxTimeZoneChangeDataItem&))         \
    X(WlxTrelmSubscription, wifiSupplicantStatusUpdate, 20,                                       \
      (const WlxWifiSupplicantStatusDataItem&))                                                   \
    X(WlxTrelmSubscriptionCallback, requestData, 1,                                               \
      (const std::vector<WlxSubscriptionDataItemId>&))                                            \
    X(WlxTrelmSubscriptionCallback, turnOffModule, 2, (WlxSubscriptionDataItemId))                \
    X(WlxTrelmSubscriptionCallback, turnOnModule, 3, (WlxSubscriptionDataItemId, int32_t))        \
    X(WlxTrelmSubscriptionCallback, unsubscribeAll, 4, ())                                        \
    X(WlxTrelmSubscriptionCallback, updateSubscribe, 5,                                           \
      (const std::vector<WlxSubscriptionDataItemId>&, bool))                                      \
    X(WlxTrelmSubscriptionCallback, boolDataItemUpdate, 6, (const std::vector<WlxBoolDataItem>&)) \
    X(WlxWWANDBProvider, init, 1, (const std::shared_ptr<IWlxWWANDBProviderCallback>&, bool*))    \
    X(WlxWWANDBProvider, registerWWANDBProvider, 2,                                               \
      (const std::shared_ptr<IWlxWWANDBProviderCallback>&))                                       \
    X(WlxWWANDBProvider, sendBSObsLocDataRequest, 3, ())                                          \
    X(WlxWWANDBProvider, unregisterWWANDBProvider, 4, ())                                         \
    X(WlxWWANDBProviderCallback, attachVmOnCallback, 1, ())                                       \
    X(WlxWWANDBProviderCallback, bsObsLocDataUpdateCallback, 2,                                   \
      (const std::vector<WlxBSObsData>&, int32_t, int8_t))                                        \
    X(WlxWWANDBProviderCallback, serviceRequestCallback, 3, ())                                   \
    X(WlxWWANDBReceiver, init, 1, (const std::shared_ptr<IWlxWWANDBReceiverCallback>&, bool*))    \
    X(WlxWWANDBReceiver, pushBSWWANDB, 2,                                                         \
      (const std::vector<WlxBsLocationData>&, int32_t, const std::vector<WlxBsSpecialInfo>&,      \
       int32_t, int32_t))                                                                         \
    X(WlxWWANDBReceiver, registerWWANDBUpdater, 3,                                                \
      (const std::shared_ptr<IWlxWWANDBReceiverCallback>&))                                       \
    X(WlxWWANDBReceiver, sendBSListRequest, 4, (int32_t))                                         \
    X(WlxWWANDBReceiver, unregisterWWANDBUpdater, 5, ())                                          \
    X(WlxWWANDBReceiverCallback, attachVmOnCallback, 1, ())                                       \
    X(WlxWWANDBReceiverCallback, bsListUpdateCallback, 2,                                         \
      (const std::vector<WlxBsInfo>&, int32_t, int8_t, const WlxMergedLocation&))                 \
    X(WlxWWANDBReceiverCallback, serviceRequestCallback, 3, ())                                   \
    X(WlxWWANDBReceiverCallback, statusUpdateCallback, 4, (bool, const std::string&))             \
    X(WlxWiFiDBProvider, init, 1, (const std::shared_ptr<IWlxWiFiDBProviderCallback>&, bool*))    \
    X(WlxWiFiDBProvider, registerWiFiDBProvider, 2,                                               \
      (const std::shared_ptr<IWlxWiFiDBProviderCallback>&))                                       \
    X(WlxWiFiDBProvider, sendAPObsLocDataRequest, 3, ())                                          \
    X(WlxWiFiDBProvider, unregisterWiFiDBProvider, 4, ())                                         \
    X(WlxWiFiDBProviderCallback, apObsLocDataUpdateCallback, 1,                                   \
      (const std::vector<WlxApObsData>&, int32_t, WlxWifiDBListStatus))                           \
    X(WlxWiFiDBProviderCallback, attachVmOnCallback, 2, ())                                       \
    X(WlxWiFiDBProviderCallback, serviceRequestCallback, 3, ())                                   \
    X(WlxWiFiDBReceiver, init, 1, (const std::shared_ptr<IWlxWiFiDBReceiverCallback>&, bool*))    \
    X(WlxWiFiDBReceiver, pushAPWiFiDB, 2,                                                         \
      (const std::vector<WlxApLocationData>&, int32_t, const std::vector<WlxApSpecialInfo>&,      \
       int32_t, int32_t, bool))                                                                   \
    X(WlxWiFiDBReceiver, registerWiFiDBUpdater, 3,                                                \
      (const std::shared_ptr<IWlxWiFiDBReceiverCallback>&))                                       \
    X(WlxWiFiDBReceiver, sendAPListRequest, 4, (int32_t))                                         \
    X(WlxWiFiDBReceiver, sendScanListRequest, 5, ())                                              \
    X(WlxWiFiDBReceiver, unregisterWiFiDBUpdater, 6, ())                                          \
    X(WlxWiFiDBReceiverCallback, apListUpdateCallback, 1,                                         \
      (const std::vector<WlxApInfo>&, int32_t, WlxWifiDBListStatus, const WlxMergedLocation&,     \
       bool))                                                                                     \
    X(WlxWiFiDBReceiverCallback, attachVmOnCallback, 2, ())                                       \
    X(WlxWiFiDBReceiverCallback, serviceRequestCallback, 3, ())                                   \
    X(WlxWiFiDBReceiverCallback, statusUpdateCallback, 4, (bool, const std::string&))

// The count doubles as the last method code, as codes run from 1 without gaps. From it
// dispatchCodes(4) makes 0 to 5 plus the two meta codes, eight entries for WlxAGnss. The position
// in this list is the interface byte of a fuzzer input, 0 for WlxAGnss and 1 for WlxAGnssCallback,
// so inserting or moving an entry changes which stub existing inputs reach, and the seeds have to
// be written again. The descriptor is spelled out in full rather than built from the name, so that
// it checks the class's own string independently.
#define GNSS_INTERFACES(X)                                                                \
    X(WlxAGnss, "vendor.wlx.gnss.IWlxAGnss", 4)                                           \
    X(WlxAGnssCallback, "vendor.wlx.gnss.IWlxAGnssCallback", 2)                           \
    X(WlxDebugReportService, "vendor.wlx.gnss.IWlxDebugReportService", 6)                 \
    X(WlxDebugReportServiceCallback, "vendor.wlx.gnss.IWlxDebugReportServiceCallback", 1) \
    X(WlxEsStatusCallback, "vendor.wlx.gnss.IWlxEsStatusCallback", 1)                     \
    X(WlxEsStatusReceiver, "vendor.wlx.gnss.IWlxEsStatusReceiver", 1)                     \
    X(WlxFlpService, "vendor.wlx.gnss.IWlxFlpService", 9)                                 \
    X(WlxFlpServiceCallback, "vendor.wlx.gnss.IWlxFlpServiceCallback", 4)                 \
    X(WlxGeocoder, "vendor.wlx.gnss.IWlxGeocoder", 2)                                     \
    X(WlxGeocoderCallback, "vendor.wlx.gnss.IWlxGeocoderCallback", 1)                     \
    X(WlxGeofenceService, "vendor.wlx.gnss.IWlxGeofenceService", 6)                       \
    X(WlxGeofenceServiceCallback, "vendor.wlx.gnss.IWlxGeofenceServiceCallback", 6)       \
    X(WlxGnss, "vendor.wlx.gnss.IWlxGnss", 18)                                            \
    X(WlxGnssConfigService, "vendor.wlx.gnss.IWlxGnssConfigService", 9)                   \
    X(WlxGnssConfigServiceCallback, "vendor.wlx.gnss.IWlxGnssConfigServiceCallback", 2)   \
    X(WlxGnssNi, "vendor.wlx.gnss.IWlxGnssNi", 2)                                         \
    X(WlxGnssNiCallback, "vendor.wlx.gnss.IWlxGnssNiCallback", 2)                         \
    X(WlxMivekTracking, "vendor.wlx.gnss.IWlxMivekTracking", 3)                           \
    X(WlxMivekTrackingCallback, "vendor.wlx.gnss.IWlxMivekTrackingCallback", 3)           \
    X(WlxRilInfoMonitor, "vendor.wlx.gnss.IWlxRilInfoMonitor", 5)                         \
    X(WlxTrelmConfig, "vendor.wlx.gnss.IWlxTrelmConfig", 2)                               \
    X(WlxTrelmConfigCallback, "vendor.wlx.gnss.IWlxTrelmConfigCallback", 1)               \
    X(WlxTrelmProvider, "vendor.wlx.gnss.IWlxTrelmProvider", 6)                           \
    X(WlxTrelmProviderCallback, "vendor.wlx.gnss.IWlxTrelmProviderCallback", 3)           \
    X(WlxTrelmSubscription, "vendor.wlx.gnss.IWlxTrelmSubscription", 20)                  \
    X(WlxTrelmSubscriptionCallback, "vendor.wlx.gnss.IWlxTrelmSubscriptionCallback", 6)   \
    X(WlxWWANDBProvider, "vendor.wlx.gnss.IWlxWWANDBProvider", 4)                         \
    X(WlxWWANDBProviderCallback, "vendor.wlx.gnss.IWlxWWANDBProviderCallback", 3)         \
    X(WlxWWANDBReceiver, "vendor.wlx.gnss.IWlxWWANDBReceiver", 5)                         \
    X(WlxWWANDBReceiverCallback, "vendor.wlx.gnss.IWlxWWANDBReceiverCallback", 4)         \
    X(WlxWiFiDBProvider, "vendor.wlx.gnss.IWlxWiFiDBProvider", 4)                         \
    X(WlxWiFiDBProviderCallback, "vendor.wlx.gnss.IWlxWiFiDBProviderCallback", 3)         \
    X(WlxWiFiDBReceiver, "vendor.wlx.gnss.IWlxWiFiDBReceiver", 6)                         \
    X(WlxWiFiDBReceiverCallback, "vendor.wlx.gnss.IWlxWiFiDBReceiverCallback", 4)
