package vendor.wlx.gnss;

@VintfStability
parcelable WlxTimeChangeDataItem {
    long int64Field1;
    int int32Field2;
    int int32Field3;
}
