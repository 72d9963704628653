package android.hardware.health;

// How the battery is being charged now (the charging_state file holds the
// number). The names are ours.
@VintfStability
@Backing(type="int")
enum BatteryChargingState {
    INVALID = 0,
    NORMAL = 1,
    TOO_COLD = 2,
    TOO_HOT = 3,
    LONG_LIFE = 4,
    ADAPTIVE = 5,
}
