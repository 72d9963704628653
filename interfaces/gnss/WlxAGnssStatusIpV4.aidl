package vendor.wlx.gnss;

// Assisted-GNSS status of a server reached over IPv4.
@VintfStability
parcelable WlxAGnssStatusIpV4 {
    byte byteField1;
    int int32Field2;
    byte byteField3;
    int ipV4Addr;
    byte byteField5;
}
