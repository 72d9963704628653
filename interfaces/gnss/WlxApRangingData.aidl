package vendor.wlx.gnss;

@VintfStability
parcelable WlxApRangingData {
    long int64Field1;
    long int64Field2;
    int int32Field3;
    WlxApRangingScanResult[] scanResultList;
}
