package vendor.wlx.gnss;

import vendor.wlx.gnss.WlxBoolDataItem;
import vendor.wlx.gnss.WlxSubscriptionDataItemId;

// How the GNSS service steers the flow of data items.
@VintfStability
interface IWlxTrelmSubscriptionCallback {
    void requestData(in WlxSubscriptionDataItemId[] items);
    void turnOffModule(in WlxSubscriptionDataItemId item);
    void turnOnModule(in WlxSubscriptionDataItemId item, in int timeoutMs);
    void unsubscribeAll();
    void updateSubscribe(in WlxSubscriptionDataItemId[] items, in boolean subscribe);
    void boolDataItemUpdate(in WlxBoolDataItem[] items);
}
