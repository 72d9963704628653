package vendor.wlx.gnss;

import vendor.wlx.gnss.IWlxTrelmProviderCallback;
import vendor.wlx.gnss.WlxTrelmRequest;

// A location provider (fused or network: the root hands out both).
@VintfStability
interface IWlxTrelmProvider {
    void deinit();
    boolean init(in IWlxTrelmProviderCallback callback);
    boolean onAddRequest(in WlxTrelmRequest request);
    boolean onDisable();
    boolean onEnable();
    boolean onRemoveRequest(in WlxTrelmRequest request);
}
