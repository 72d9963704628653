package android.hardware.health;

// The coarse battery level, from the power supply's capacity_level file.
@VintfStability
@Backing(type="int")
enum BatteryCapacityLevel {
    UNSUPPORTED = -1,
    UNKNOWN = 0,
    CRITICAL = 1,
    LOW = 2,
    NORMAL = 3,
    HIGH = 4,
    FULL = 5,
}
