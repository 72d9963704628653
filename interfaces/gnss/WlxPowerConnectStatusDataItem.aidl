package vendor.wlx.gnss;

@VintfStability
parcelable WlxPowerConnectStatusDataItem {
    boolean powerConnectStatus;
}
