package vendor.wlx.gnss;

@VintfStability
parcelable WlxBatchOptions {
    int int32Field1;
}
