package vendor.vantor.bluetooth_ext;

// The service gives the values their meaning; this package only carries them.
@VintfStability
parcelable ConfidenceReportConfig {
    byte byteValue1;
    byte byteValue2;
    byte byteValue3;
    byte byteValue4;
    byte byteValue5;
    byte byteValue6;
    byte byteValue7;
    byte byteValue8;
    boolean boolValue;
}
