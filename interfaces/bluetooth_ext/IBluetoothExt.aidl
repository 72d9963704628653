package vendor.vantor.bluetooth_ext;

// A command packet handed to the controller; answers whether it was taken.
@VintfStability
interface IBluetoothExt {
    boolean setBluetoothCmdPacket(in char charValue, in byte[] packet);
}
