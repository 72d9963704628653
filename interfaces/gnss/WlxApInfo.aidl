package vendor.wlx.gnss;

@VintfStability
parcelable WlxApInfo {
    long int64Field1;
    byte byteField2;
    int int32Field3;
    int int32Field4;
    int int32Field5;
    int int32Field6;
    String stringField7;
    byte byteField8;
    long int64Field9;
    byte byteField10;
}
