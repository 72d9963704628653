package vendor.wlx.gnss;

@VintfStability
parcelable WlxSystemStatusDovra {
    WlxTime timeField1;
    WlxTime timeField2;
    byte byteField3;
    int int32Field4;
    int int32Field5;
    int int32Field6;
    int int32Field7;
    int int32Field8;
    int int32Field9;
    int int32Field10;
    long int64Field11;
    long int64Field12;
    byte byteField13;
}
