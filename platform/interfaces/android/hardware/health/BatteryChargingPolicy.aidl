package android.hardware.health;

// How the battery is to be charged (the charging_policy file holds the
// number). The names are ours.
@VintfStability
@Backing(type="int")
enum BatteryChargingPolicy {
    INVALID = 0,
    DEFAULT = 1,
    LONG_LIFE = 2,
    ADAPTIVE = 3,
}
