package vendor.vantor.bluetooth_ext;

@VintfStability
interface IBluetoothFinder {
    void sendPrecomputedKeys(in byte[] keys);
    void setPoweredOffMode(in boolean enabled);
}
