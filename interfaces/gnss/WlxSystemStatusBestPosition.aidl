package vendor.wlx.gnss;

@VintfStability
parcelable WlxSystemStatusBestPosition {
    WlxTime timeField1;
    WlxTime timeField2;
    float floatField3;
    float floatField4;
    float floatField5;
    float floatField6;
    float floatField7;
}
