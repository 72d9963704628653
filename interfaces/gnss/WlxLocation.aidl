package vendor.wlx.gnss;

@VintfStability
parcelable WlxLocation {
    int int32Field1;
    long int64Field2;
    double doubleField3;
    double doubleField4;
    double doubleField5;
    float floatField6;
    float floatField7;
    float floatField8;
    float floatField9;
    float floatField10;
    float floatField11;
    int int32Field12;
    float floatField13;
    byte byteField14;
    long int64Field15;
    long int64Field16;
}
