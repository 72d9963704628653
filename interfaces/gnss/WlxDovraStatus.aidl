package vendor.wlx.gnss;

@VintfStability
parcelable WlxDovraStatus {
    boolean boolField1;
    int int32Field2;
    int int32Field3;
    String stringField4;
}
