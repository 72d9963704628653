package vendor.wlx.gnss;

@VintfStability
parcelable WlxWifiSupplicantStatusDataItem {
    int int32Field1;
    boolean boolField2;
    boolean boolField3;
    byte[] bytesField4;
    String stringField5;
}
