package vendor.wlx.gnss;

@VintfStability
parcelable WlxSystemStatusErrRecovery {
    WlxTime timeField1;
    WlxTime timeField2;
    int int32Field3;
}
