package vendor.wlx.gnss;

@VintfStability
parcelable WlxSystemStatusTimeAndClock {
    WlxTime timeField1;
    WlxTime timeField2;
    int int32Field3;
    int int32Field4;
    byte byteField5;
    byte byteField6;
    int int32Field7;
    int int32Field8;
    int int32Field9;
    int int32Field10;
    int int32Field11;
}
