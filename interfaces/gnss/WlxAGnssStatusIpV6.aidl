package vendor.wlx.gnss;

// Assisted-GNSS status of a server reached over IPv6.
@VintfStability
parcelable WlxAGnssStatusIpV6 {
    byte byteField1;
    int int32Field2;
    byte byteField3;
    byte[] ipV6Addr;
    byte byteField5;
}
