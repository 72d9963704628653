package vendor.wlx.gnss;

@VintfStability
parcelable WlxSystemStatusInjectedPosition {
    WlxTime timeField1;
    WlxTime timeField2;
    byte byteField3;
    float floatField4;
    float floatField5;
    float floatField6;
    float floatField7;
    float floatField8;
    byte byteField9;
}
