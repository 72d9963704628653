package vendor.wlx.gnss;

@VintfStability
parcelable WlxApScanData {
    long int64Field1;
    int int32Field2;
    long int64Field3;
    byte byteField4;
    String stringField5;
    byte byteField6;
    int int32Field7;
    int int32Field8;
    int int32Field9;
}
