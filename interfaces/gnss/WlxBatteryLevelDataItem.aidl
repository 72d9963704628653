package vendor.wlx.gnss;

@VintfStability
parcelable WlxBatteryLevelDataItem {
    byte batteryLevel;
}
