package vendor.wlx.gnss;

import vendor.wlx.gnss.IWlxTrelmSubscriptionCallback;
import vendor.wlx.gnss.WlxBatteryLevelDataItem;
import vendor.wlx.gnss.WlxBoolDataItem;
import vendor.wlx.gnss.WlxBtDeviceScanDetailsDataItem;
import vendor.wlx.gnss.WlxBtLeDeviceScanDetailsDataItem;
import vendor.wlx.gnss.WlxCellCdmaDataItem;
import vendor.wlx.gnss.WlxCellGwDataItem;
import vendor.wlx.gnss.WlxCellLteDataItem;
import vendor.wlx.gnss.WlxCellOooDataItem;
import vendor.wlx.gnss.WlxNetworkInfoDataItem;
import vendor.wlx.gnss.WlxPowerConnectStatusDataItem;
import vendor.wlx.gnss.WlxRilServiceInfoDataItem;
import vendor.wlx.gnss.WlxScreenStatusDataItem;
import vendor.wlx.gnss.WlxServiceStateDataItem;
import vendor.wlx.gnss.WlxStringDataItem;
import vendor.wlx.gnss.WlxTimeChangeDataItem;
import vendor.wlx.gnss.WlxTimeZoneChangeDataItem;
import vendor.wlx.gnss.WlxWifiSupplicantStatusDataItem;

// Device state fed to the GNSS service, one method per kind of data item, in
// the byte order of the names.
@VintfStability
interface IWlxTrelmSubscription {
    void batteryLevelUpdate(in WlxBatteryLevelDataItem item);
    void boolDataItemUpdate(in WlxBoolDataItem[] items);
    void btClassicScanDataInject(in WlxBtDeviceScanDetailsDataItem item);
    void btleScanDataInject(in WlxBtLeDeviceScanDetailsDataItem item);
    void cellCdmaUpdate(in WlxCellCdmaDataItem item);
    void cellGwUpdate(in WlxCellGwDataItem item);
    void cellLteUpdate(in WlxCellLteDataItem item);
    void cellOooUpdate(in WlxCellOooDataItem item);
    void deinit();
    boolean init(in IWlxTrelmSubscriptionCallback callback);
    void networkinfoUpdate(in WlxNetworkInfoDataItem item);
    void powerConnectStatusUpdate(in WlxPowerConnectStatusDataItem item);
    void screenStatusUpdate(in WlxScreenStatusDataItem item);
    void serviceStateUpdate(in WlxServiceStateDataItem item);
    void serviceinfoUpdate(in WlxRilServiceInfoDataItem item);
    void shutdownUpdate();
    void stringDataItemUpdate(in WlxStringDataItem item);
    void timeChangeUpdate(in WlxTimeChangeDataItem item);
    void timezoneChangeUpdate(in WlxTimeZoneChangeDataItem item);
    void wifiSupplicantStatusUpdate(in WlxWifiSupplicantStatusDataItem item);
}
