package vendor.wlx.gnss;

@VintfStability
parcelable WlxBsSpecialInfo {
    byte byteField1;
    int int32Field2;
    int int32Field3;
    int int32Field4;
    int int32Field5;
    byte byteField6;
}
