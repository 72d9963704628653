package vendor.wlx.gnss;

@VintfStability
parcelable WlxBsLocationData {
    byte byteField1;
    int int32Field2;
    int int32Field3;
    int int32Field4;
    int int32Field5;
    float floatField6;
    float floatField7;
    byte byteField8;
    float floatField9;
    byte byteField10;
    byte byteField11;
    float floatField12;
    float floatField13;
    byte byteField14;
    byte byteField15;
}
