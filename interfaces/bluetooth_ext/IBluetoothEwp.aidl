package vendor.vantor.bluetooth_ext;

@VintfStability
interface IBluetoothEwp {
    oneway void enableEwp(in char charValue);
    oneway void disableEwp();
}
