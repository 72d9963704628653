package vendor.wlx.gnss;

@VintfStability
parcelable WlxNtripConnectionParams {
    String stringField1;
    String stringField2;
    String stringField3;
    String stringField4;
    int int32Field5;
    boolean boolField6;
    boolean boolField7;
}
