package vendor.wlx.gnss;

@VintfStability
parcelable WlxSystemStatusNavData {
    WlxTime timeField1;
    WlxTime timeField2;
    WlxSystemStatusNav[] navList;
}
