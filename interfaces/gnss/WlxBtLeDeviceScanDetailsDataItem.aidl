package vendor.wlx.gnss;

@VintfStability
parcelable WlxBtLeDeviceScanDetailsDataItem {
    boolean boolField1;
    int int32Field2;
    byte[] bytesField3;
    long int64Field4;
    long int64Field5;
    long int64Field6;
    int int32Field7;
}
