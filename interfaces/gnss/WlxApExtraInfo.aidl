package vendor.wlx.gnss;

@VintfStability
parcelable WlxApSpecialInfo {
    long int64Field1;
    byte byteField2;
}
