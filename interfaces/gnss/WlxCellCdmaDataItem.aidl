package vendor.wlx.gnss;

@VintfStability
parcelable WlxCellCdmaDataItem {
    int int32Field1;
    int int32Field2;
    int int32Field3;
    int int32Field4;
    int int32Field5;
    int int32Field6;
    int int32Field7;
    int int32Field8;
    int int32Field9;
    boolean boolField10;
}
