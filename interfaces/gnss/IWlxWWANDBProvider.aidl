package vendor.wlx.gnss;

import vendor.wlx.gnss.IWlxWWANDBProviderCallback;

// Base-station observations asked for by a WWAN database client.
@VintfStability
interface IWlxWWANDBProvider {
    boolean init(in IWlxWWANDBProviderCallback callback);
    void registerWWANDBProvider(in IWlxWWANDBProviderCallback callback);
    void sendBSObsLocDataRequest();
    void unregisterWWANDBProvider();
}
