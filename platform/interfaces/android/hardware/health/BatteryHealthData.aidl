package android.hardware.health;

// Battery facts that change slowly or never. Dates are seconds since the
// epoch; the state of health is a percentage.
@VintfStability
parcelable BatteryHealthData {
    long batteryManufacturingDateSeconds;
    long batteryFirstUsageSeconds;
    long batteryStateOfHealth;
    @nullable String batterySerialNumber;
    int batteryPartStatus;
}
