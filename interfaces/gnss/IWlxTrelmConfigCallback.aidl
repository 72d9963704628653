package vendor.wlx.gnss;

// One configuration string, from the GNSS service.
@VintfStability
interface IWlxTrelmConfigCallback {
    void trelmConfigCallback(in String config);
}
