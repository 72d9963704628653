package vendor.wlx.gnss;

import vendor.wlx.gnss.IWlxWiFiDBProviderCallback;

// Access-point observations asked for by a Wi-Fi database client.
@VintfStability
interface IWlxWiFiDBProvider {
    boolean init(in IWlxWiFiDBProviderCallback callback);
    void registerWiFiDBProvider(in IWlxWiFiDBProviderCallback callback);
    void sendAPObsLocDataRequest();
    void unregisterWiFiDBProvider();
}
