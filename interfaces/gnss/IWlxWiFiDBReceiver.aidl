package vendor.wlx.gnss;

import vendor.wlx.gnss.IWlxWiFiDBReceiverCallback;
import vendor.wlx.gnss.WlxApLocationData;
import vendor.wlx.gnss.WlxApSpecialInfo;

// Access-point database entries pushed by a Wi-Fi database client.
@VintfStability
interface IWlxWiFiDBReceiver {
    boolean init(in IWlxWiFiDBReceiverCallback callback);
    void pushAPWiFiDB(in WlxApLocationData[] locations, in int locationCount,
            in WlxApSpecialInfo[] specials, in int specialCount, in int daysValid,
            in boolean isFinal);
    void registerWiFiDBUpdater(in IWlxWiFiDBReceiverCallback callback);
    void sendAPListRequest(in int expireInDays);
    void sendScanListRequest();
    void unregisterWiFiDBUpdater();
}
