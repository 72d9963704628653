package vendor.vantor.bluetooth_ext;

import vendor.vantor.bluetooth_ext.ConfidenceReportConfig;
import vendor.vantor.bluetooth_ext.IBluetoothCccCallback;
import vendor.vantor.bluetooth_ext.LmpEventId;

// Link-manager events, presence and RSSI confidence reports of one peer
// device (by its 6-byte address); results come back through the callback.
@VintfStability
interface IBluetoothCcc {
    void registerForLmpEvents(in IBluetoothCccCallback callback, in byte[6] address,
            in LmpEventId[] lmpEventIds);
    void unregisterLmpEvents(in byte[6] address);
    void startPresenceReport(in IBluetoothCccCallback callback, in byte[6] address,
            in byte byteValue1, in byte byteValue2, in boolean boolValue);
    void stopPresenceReport(in byte[6] address, in byte byteValue);
    void startConfidenceReport(in IBluetoothCccCallback callback, in int intValue,
            in ConfidenceReportConfig config);
    void stopConfidenceReport(in int intValue);
}
