package vendor.vantor.bluetooth_ext;

import vendor.vantor.bluetooth_ext.Direction;
import vendor.vantor.bluetooth_ext.LmpEventId;
import vendor.vantor.bluetooth_ext.PresenceReport;
import vendor.vantor.bluetooth_ext.RssiConfidenceLevel;
import vendor.vantor.bluetooth_ext.Timestamp;

// Reports of the CCC service to the client that registered.
@VintfStability
interface IBluetoothCccCallback {
    void onEventGenerated(in Timestamp timestamp, in byte[6] address, in Direction direction,
            in LmpEventId lmpEventId, in char charValue);
    void onRegistered(in boolean boolValue);
    void onPresenceReportGenerated(in byte[6] address, in byte byteValue,
            in PresenceReport presenceReport);
    void onConfidenceReportGenerated(in int intValue, in RssiConfidenceLevel level);
}
