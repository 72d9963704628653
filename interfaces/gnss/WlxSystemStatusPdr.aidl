package vendor.wlx.gnss;

@VintfStability
parcelable WlxSystemStatusPdr {
    WlxTime timeField1;
    WlxTime timeField2;
    int int32Field3;
}
