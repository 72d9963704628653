package vendor.vantor.bluetooth_ext;

// The package fixes the name and the byte backing; the enumerators are ours
// and nothing depends on them (values outside them pass unchanged).
@VintfStability
@Backing(type="byte")
enum PresenceReport {
    ABSENT = 0,
    PRESENT = 1,
}
