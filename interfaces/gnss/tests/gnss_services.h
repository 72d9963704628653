#pragma once

// The extensions of the root, in code order, with the method through which
// each takes its callback and the callback method the test server calls
// back once when given one. X(code, root method, service, callback,
// registering method, method called back); IWlxRilInfoMonitor takes none.

#define GNSS_EXTENSIONS_WITH_CALLBACK(X)                                                          \
    X(1, getExtensionWlxAGnss, WlxAGnss, WlxAGnssCallback, setCallbackExt,                        \
      locAidlAgnssStatusIpV4Cb)                                                                   \
    X(2, getExtensionWlxDebugReportService, WlxDebugReportService, WlxDebugReportServiceCallback, \
      registerDovraStatusListener, onDovraStatusChanged)                                          \
    X(3, getExtensionWlxFlpService, WlxFlpService, WlxFlpServiceCallback, init,                   \
      gnssLocationTrackingCb)                                                                     \
    X(4, getExtensionWlxGeofenceService, WlxGeofenceService, WlxGeofenceServiceCallback, init,    \
      gnssGeofenceStatusCb)                                                                       \
    X(5, getExtensionWlxGnssConfigService, WlxGnssConfigService, WlxGnssConfigServiceCallback,    \
      init, getRobustLocationConfigCb)                                                            \
    X(6, getExtensionWlxGnssNi, WlxGnssNi, WlxGnssNiCallback, setVendorCallback,                  \
      gnssCapabilitiesCb)                                                                         \
    X(7, getExtensionWlxTrelmConfig, WlxTrelmConfig, WlxTrelmConfigCallback, init,                \
      trelmConfigCallback)                                                                        \
    X(8, getExtensionWlxTrelmFusedProvider, WlxTrelmProvider, WlxTrelmProviderCallback, init,     \
      onStatusChanged)                                                                            \
    X(9, getExtensionWlxTrelmNetworkProvider, WlxTrelmProvider, WlxTrelmProviderCallback, init,   \
      onStatusChanged)                                                                            \
    X(10, getExtensionWlxTrelmSubscription, WlxTrelmSubscription, WlxTrelmSubscriptionCallback,   \
      init, unsubscribeAll)                                                                       \
    X(12, getExtensionWlxWWANDBProvider, WlxWWANDBProvider, WlxWWANDBProviderCallback, init,      \
      serviceRequestCallback)                                                                     \
    X(13, getExtensionWlxWWANDBReceiver, WlxWWANDBReceiver, WlxWWANDBReceiverCallback, init,      \
      attachVmOnCallback)                                                                         \
    X(14, getExtensionWlxWiFiDBProvider, WlxWiFiDBProvider, WlxWiFiDBProviderCallback, init,      \
      serviceRequestCallback)                                                                     \
    X(15, getExtensionWlxWiFiDBReceiver, WlxWiFiDBReceiver, WlxWiFiDBReceiverCallback, init,      \
      attachVmOnCallback)                                                                         \
    X(16, getExtensionWlxGeocoder, WlxGeocoder, WlxGeocoderCallback, setCallback,                 \
      getAddrFromLocationCb)                                                                      \
    X(17, getExtensionWlxEsStatusReceiver, WlxEsStatusReceiver, WlxEsStatusCallback, setCallback, \
      onEsStatusChanged)                                                                          \
    X(18, getExtensionWlxMivekTracking, WlxMivekTracking, WlxMivekTrackingCallback, setCallback,  \
      requestLocationUpdatesCb)
