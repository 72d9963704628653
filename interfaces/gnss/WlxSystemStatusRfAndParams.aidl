package vendor.wlx.gnss;

@VintfStability
parcelable WlxSystemStatusRfAndParams {
    WlxTime timeField1;
    WlxTime timeField2;
    int int32Field3;
    int int32Field4;
    int int32Field5;
    int int32Field6;
    int int32Field7;
    int int32Field8;
    int int32Field9;
    int int32Field10;
    int int32Field11;
    double doubleField12;
    double doubleField13;
    double doubleField14;
    double doubleField15;
    int int32Field16;
    int int32Field17;
    int int32Field18;
    int int32Field19;
    int int32Field20;
    int int32Field21;
    long int64Field22;
    @nullable long[] int64sField23;
    @nullable long[] int64sField24;
}
