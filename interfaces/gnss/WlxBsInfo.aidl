package vendor.wlx.gnss;

@VintfStability
parcelable WlxBsInfo {
    byte byteField1;
    int int32Field2;
    int int32Field3;
    int int32Field4;
    int int32Field5;
    long int64Field6;
}
