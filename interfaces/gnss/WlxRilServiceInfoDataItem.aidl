package vendor.wlx.gnss;

@VintfStability
parcelable WlxRilServiceInfoDataItem {
    int int32Field1;
    int int32Field2;
    int int32Field3;
    String stringField4;
}
