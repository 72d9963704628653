package vendor.wlx.gnss;

// The package fixes the name and the byte backing; the enumerators are ours
// and nothing depends on them (values outside them pass unchanged).
@VintfStability
@Backing(type="byte")
enum WlxApnType {
    INVALID = 0,
    IPV4 = 1,
    IPV6 = 2,
    IPV4V6 = 3,
}
