package vendor.wlx.gnss;

@VintfStability
parcelable WlxCellOooDataItem {
    int int32Field1;
    int int32Field2;
}
