package vendor.wlx.gnss;

@VintfStability
parcelable WlxApTimeStamp {
    WlxTime time;
    float floatField2;
}
