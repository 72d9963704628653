package vendor.wlx.gnss;

// The package fixes the name and the int backing; the enumerators are ours
// and nothing depends on them (values outside them pass unchanged).
@VintfStability
@Backing(type="int")
enum WlxTrelmProviderStatus {
    OUT_OF_SERVICE = 0,
    TEMPORARILY_UNAVAILABLE = 1,
    AVAILABLE = 2,
}
