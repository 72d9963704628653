package vendor.vantor.bluetooth_ext;

// Transmit power caps for specific absorption rate limits.
@VintfStability
interface IBluetoothSar {
    oneway void setBluetoothTxPowerCap(in byte cap);
    oneway void setBluetoothTechBasedTxPowerCap(in byte brEdrCap, in byte bleCap, in byte capValue3);
    oneway void setBluetoothModeBasedTxPowerCap(in byte[3] capsA, in byte[3] capsB, in byte[6] capsC);
    oneway void setBluetoothModeBasedTxPowerCapPlusHR(in byte[4] capsA, in byte[4] capsB,
            in byte[8] capsC);
    oneway void setBluetoothAreaCode(in int areaCode);
}
