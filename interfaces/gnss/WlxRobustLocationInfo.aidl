package vendor.wlx.gnss;

@VintfStability
parcelable WlxRobustLocationInfo {
    int int32Field1;
    boolean boolField2;
    boolean boolField3;
    byte byteField4;
    int int32Field5;
}
