package vendor.wlx.gnss;

@VintfStability
parcelable WlxMergedLocation {
    WlxLocation location;
    int int32Field2;
    int int32Field3;
    byte[] bytesField4;
    boolean boolField5;
    float floatField6;
    String stringField7;
    String stringField8;
}
