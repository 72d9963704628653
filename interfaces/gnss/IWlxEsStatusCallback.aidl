package vendor.wlx.gnss;

// The ES status, reported each time it changes.
@VintfStability
interface IWlxEsStatusCallback {
    void onEsStatusChanged(in boolean status);
}
