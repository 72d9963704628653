package vendor.wlx.gnss;

import vendor.wlx.gnss.IWlxWWANDBReceiverCallback;
import vendor.wlx.gnss.WlxBsLocationData;
import vendor.wlx.gnss.WlxBsSpecialInfo;

// Base-station database entries pushed by a WWAN database client.
@VintfStability
interface IWlxWWANDBReceiver {
    boolean init(in IWlxWWANDBReceiverCallback callback);
    void pushBSWWANDB(in WlxBsLocationData[] locations, in int locationCount,
            in WlxBsSpecialInfo[] specials, in int specialCount, in int daysValid);
    void registerWWANDBUpdater(in IWlxWWANDBReceiverCallback callback);
    void sendBSListRequest(in int expireInDays);
    void unregisterWWANDBUpdater();
}
