package vendor.wlx.gnss;

@VintfStability
parcelable WlxScreenStatusDataItem {
    boolean screenStatus;
}
