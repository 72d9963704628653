package vendor.wlx.gnss;

@VintfStability
parcelable WlxStringDataItem {
    int int32Field1;
    String value;
}
