package vendor.wlx.gnss;

// The package fixes the name and the byte backing; the enumerators are ours
// and nothing depends on them (values outside them pass unchanged).
@VintfStability
@Backing(type="byte")
enum WlxGnssConstellationType {
    UNKNOWN = 0,
    GPS = 1,
    SBAS = 2,
    GLONASS = 3,
    QZSS = 4,
    BEIDOU = 5,
    GALILEO = 6,
    NAVIC = 7,
}
