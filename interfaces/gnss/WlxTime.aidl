package vendor.wlx.gnss;

@VintfStability
parcelable WlxTime {
    long int64Field1;
    long int64Field2;
}
