package vendor.wlx.gnss;

@VintfStability
parcelable WlxServiceStateDataItem {
    int serviceState;
}
