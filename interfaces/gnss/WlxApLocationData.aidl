package vendor.wlx.gnss;

@VintfStability
parcelable WlxApLocationData {
    long int64Field1;
    float floatField2;
    float floatField3;
    float floatField4;
    float floatField5;
    byte byteField6;
    byte byteField7;
    float floatField8;
    int int32Field9;
    int int32Field10;
    int int32Field11;
    float floatField12;
}
