package vendor.wlx.gnss;

@VintfStability
parcelable WlxNetworkInfoDataItem {
    int int32Field1;
    String stringField2;
    String stringField3;
    boolean boolField4;
    boolean boolField5;
    boolean boolField6;
}
