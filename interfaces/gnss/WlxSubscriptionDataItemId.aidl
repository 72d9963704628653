package vendor.wlx.gnss;

// The package fixes the name and the int backing; the enumerators are ours
// and nothing depends on them (values outside them pass unchanged).
@VintfStability
@Backing(type="int")
enum WlxSubscriptionDataItemId {
    INVALID = 0,
    BATTERY_LEVEL = 1,
    NETWORK_INFO = 2,
    SCREEN_STATUS = 3,
    POWER_CONNECT_STATUS = 4,
    TIME_CHANGE = 5,
    TIMEZONE_CHANGE = 6,
    SERVICE_STATE = 7,
    WIFI_SUPPLICANT_STATUS = 8,
}
