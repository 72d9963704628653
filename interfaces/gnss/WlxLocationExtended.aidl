package vendor.wlx.gnss;

@VintfStability
parcelable WlxLocationExtended {
    int int32Field1;
    float floatField2;
    float floatField3;
    float floatField4;
    float floatField5;
    float floatField6;
    float floatField7;
    float floatField8;
    float floatField9;
    int int32Field10;
    int int32Field11;
    float floatField12;
    float floatField13;
    float floatField14;
    WlxApTimeStamp apTimeStamp;
    WlxGnssSvUsedInPosition svUsedInPosition;
    int int32Field17;
    int int32Field18;
}
