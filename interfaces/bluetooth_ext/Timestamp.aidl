package vendor.vantor.bluetooth_ext;

@VintfStability
parcelable Timestamp {
    long int64Value1;
    long int64Value2;
}
