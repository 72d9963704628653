package vendor.wlx.gnss;

@VintfStability
parcelable WlxGnssSvUsedInPosition {
    long int64Field1;
    long int64Field2;
    long int64Field3;
    long int64Field4;
    long int64Field5;
}
