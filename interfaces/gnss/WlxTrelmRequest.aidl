package vendor.wlx.gnss;

@VintfStability
parcelable WlxTrelmRequest {
    int int32Field1;
    int int32Field2;
    long int64Field3;
    long int64Field4;
    float floatField5;
    int int32Field6;
    int int32Field7;
    int int32Field8;
}
