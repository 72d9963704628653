package vendor.wlx.gnss;

@VintfStability
parcelable WlxSystemStatusNav {
    int int32Field1;
    int int32Field2;
    int int32Field3;
}
