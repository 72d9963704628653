package vendor.wlx.gnss;

@VintfStability
parcelable WlxBoolDataItem {
    int int32Field1;
    boolean value;
}
