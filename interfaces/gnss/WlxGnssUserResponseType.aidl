package vendor.wlx.gnss;

// The package fixes the name and the byte backing; the enumerators are ours
// and nothing depends on them (values outside them pass unchanged).
@VintfStability
@Backing(type="byte")
enum WlxGnssUserResponseType {
    ACCEPT = 1,
    DENY = 2,
    NO_RESPONSE = 3,
}
