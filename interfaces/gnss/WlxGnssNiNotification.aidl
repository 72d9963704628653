package vendor.wlx.gnss;

@VintfStability
parcelable WlxGnssNiNotification {
    int int32Field1;
    byte byteField2;
    int int32Field3;
    int int32Field4;
    byte byteField5;
    String stringField6;
    String stringField7;
    byte byteField8;
    byte byteField9;
    String stringField10;
    boolean boolField11;
}
