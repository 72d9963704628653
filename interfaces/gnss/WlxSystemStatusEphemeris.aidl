package vendor.wlx.gnss;

@VintfStability
parcelable WlxSystemStatusEphemeris {
    WlxTime timeField1;
    WlxTime timeField2;
    int int32Field3;
    int int32Field4;
    long int64Field5;
    long int64Field6;
    byte byteField7;
}
