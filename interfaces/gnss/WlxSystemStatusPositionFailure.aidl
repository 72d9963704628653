package vendor.wlx.gnss;

@VintfStability
parcelable WlxSystemStatusPositionFailure {
    WlxTime timeField1;
    WlxTime timeField2;
    int int32Field3;
    int int32Field4;
}
