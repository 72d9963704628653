package vendor.wlx.gnss;

@VintfStability
parcelable WlxSystemStatusSvHealth {
    WlxTime timeField1;
    WlxTime timeField2;
    int int32Field3;
    int int32Field4;
    long int64Field5;
    long int64Field6;
    byte byteField7;
    int int32Field8;
    int int32Field9;
    long int64Field10;
    long int64Field11;
    byte byteField12;
    int int32Field13;
    int int32Field14;
    long int64Field15;
    long int64Field16;
    byte byteField17;
}
