package vendor.wlx.gnss;

@VintfStability
parcelable WlxMivekSessionParams {
    int int32Field1;
    int int32Field2;
    int int32Field3;
    long int64Field4;
    int int32Field5;
}
