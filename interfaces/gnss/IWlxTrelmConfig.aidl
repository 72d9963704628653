package vendor.wlx.gnss;

import vendor.wlx.gnss.IWlxTrelmConfigCallback;

// Asks the GNSS service to read its configuration.
@VintfStability
interface IWlxTrelmConfig {
    boolean init(in IWlxTrelmConfigCallback callback);
    boolean readConfig();
}
