package vendor.wlx.gnss;

// Radio information for the GNSS service; nothing flows back but the status.
@VintfStability
interface IWlxRilInfoMonitor {
    void chargerStatusInject(in int status);
    void cinfoInject(in int cid, in int lac, in int mnc, in int mcc, in boolean roaming);
    void init();
    void niSuplInit(in String suplInit);
    void oosInform();
}
