package vendor.vantor.bluetooth_ext;

// The package fixes the name and the byte backing; the enumerators are ours
// and nothing depends on them (values outside them pass unchanged).
@VintfStability
@Backing(type="byte")
enum LmpEventId {
    CONNECT_IND = 0,
    LL_PHY_UPDATE_IND = 1,
    LL_CONNECTION_UPDATE_IND = 2,
    LL_CHANNEL_MAP_IND = 3,
}
