package vendor.wlx.gnss;

@VintfStability
parcelable WlxBatchStatusInfo {
    int int32Field1;
}
