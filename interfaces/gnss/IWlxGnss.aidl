package vendor.wlx.gnss;

import vendor.wlx.gnss.IWlxAGnss;
import vendor.wlx.gnss.IWlxDebugReportService;
import vendor.wlx.gnss.IWlxEsStatusReceiver;
import vendor.wlx.gnss.IWlxFlpService;
import vendor.wlx.gnss.IWlxGeocoder;
import vendor.wlx.gnss.IWlxGeofenceService;
import vendor.wlx.gnss.IWlxGnssConfigService;
import vendor.wlx.gnss.IWlxGnssNi;
import vendor.wlx.gnss.IWlxMivekTracking;
import vendor.wlx.gnss.IWlxRilInfoMonitor;
import vendor.wlx.gnss.IWlxTrelmConfig;
import vendor.wlx.gnss.IWlxTrelmProvider;
import vendor.wlx.gnss.IWlxTrelmSubscription;
import vendor.wlx.gnss.IWlxWWANDBProvider;
import vendor.wlx.gnss.IWlxWWANDBReceiver;
import vendor.wlx.gnss.IWlxWiFiDBProvider;
import vendor.wlx.gnss.IWlxWiFiDBReceiver;

// The entry of a GNSS service process: every other service of the package
// reaches a client through one of these. Any result may be empty. The
// declaration order fixes the codes; it is not alphabetical.
@VintfStability
interface IWlxGnss {
    IWlxAGnss getExtensionWlxAGnss();
    IWlxDebugReportService getExtensionWlxDebugReportService();
    IWlxFlpService getExtensionWlxFlpService();
    IWlxGeofenceService getExtensionWlxGeofenceService();
    IWlxGnssConfigService getExtensionWlxGnssConfigService();
    IWlxGnssNi getExtensionWlxGnssNi();
    IWlxTrelmConfig getExtensionWlxTrelmConfig();
    IWlxTrelmProvider getExtensionWlxTrelmFusedProvider();
    IWlxTrelmProvider getExtensionWlxTrelmNetworkProvider();
    IWlxTrelmSubscription getExtensionWlxTrelmSubscription();
    IWlxRilInfoMonitor getExtensionWlxRilInfoMonitor();
    IWlxWWANDBProvider getExtensionWlxWWANDBProvider();
    IWlxWWANDBReceiver getExtensionWlxWWANDBReceiver();
    IWlxWiFiDBProvider getExtensionWlxWiFiDBProvider();
    IWlxWiFiDBReceiver getExtensionWlxWiFiDBReceiver();
    IWlxGeocoder getExtensionWlxGeocoder();
    IWlxEsStatusReceiver getExtensionWlxEsStatusReceiver();
    IWlxMivekTracking getExtensionWlxMivekTracking();
}
