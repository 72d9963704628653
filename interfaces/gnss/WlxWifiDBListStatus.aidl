package vendor.wlx.gnss;

// The package fixes the name and the int backing; the enumerators are ours
// and nothing depends on them (values outside them pass unchanged).
@VintfStability
@Backing(type="int")
enum WlxWifiDBListStatus {
    STANDARD = 0,
    START = 1,
    CONTINUE = 2,
    END = 3,
}
