package vendor.wlx.gnss;

@VintfStability
parcelable WlxSystemStatusXoState {
    WlxTime timeField1;
    WlxTime timeField2;
    byte byteField3;
}
