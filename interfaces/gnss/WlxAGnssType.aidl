package vendor.wlx.gnss;

// The package fixes the name and the byte backing; the enumerators are ours
// and nothing depends on them (values outside them pass unchanged).
@VintfStability
@Backing(type="byte")
enum WlxAGnssType {
    ANY = 0,
    SUPL = 1,
    C2K = 2,
    SUPL_EMERGENCY = 3,
}
