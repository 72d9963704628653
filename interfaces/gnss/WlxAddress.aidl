package vendor.wlx.gnss;

@VintfStability
parcelable WlxAddress {
    String stringField1;
    String stringField2;
    String stringField3;
    String stringField4;
    boolean boolField5;
    double doubleField6;
    boolean boolField7;
    double doubleField8;
    String stringField9;
    String stringField10;
    String stringField11;
    String stringField12;
    String stringField13;
    String stringField14;
    String stringField15;
    String stringField16;
    String stringField17;
    String stringField18;
}
