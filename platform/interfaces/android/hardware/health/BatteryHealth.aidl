package android.hardware.health;

// The battery's health, from the health text or the health-status number.
// FAIR and NOT_AVAILABLE (8 and 11, reached only through the health-status
// number) are named by us.
@VintfStability
@Backing(type="int")
enum BatteryHealth {
    UNKNOWN = 1,
    GOOD = 2,
    OVERHEAT = 3,
    DEAD = 4,
    OVER_VOLTAGE = 5,
    UNSPECIFIED_FAILURE = 6,
    COLD = 7,
    FAIR = 8,
    NOT_AVAILABLE = 11,
    CALIBRATION_REQUIRED = 12,
}
