package android.hardware.health;

// The battery's charge status, from the power supply's status file.
@VintfStability
@Backing(type="int")
enum BatteryStatus {
    UNKNOWN = 1,
    CHARGING = 2,
    DISCHARGING = 3,
    NOT_CHARGING = 4,
    FULL = 5,
}
