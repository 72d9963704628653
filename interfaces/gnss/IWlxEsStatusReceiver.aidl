package vendor.wlx.gnss;

import vendor.wlx.gnss.IWlxEsStatusCallback;

// Registration of the ES status listener.
@VintfStability
interface IWlxEsStatusReceiver {
    boolean setCallback(in IWlxEsStatusCallback callback);
}
