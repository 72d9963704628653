package vendor.vantor.bluetooth_ext;

// The channels Bluetooth should avoid, as a 10-byte channel map.
@VintfStability
interface IBTChannelAvoidance {
    oneway void setBluetoothChannelStatus(in byte[10] channelStatus);
}
