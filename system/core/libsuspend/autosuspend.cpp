// The autosuspend entry points over the implementation in use.

#define LOG_TAG "libsuspend"

#include "suspend/autosuspend.h"

#include <android-base/logging.h>

#include "autosuspend_ops.h"
#include "suspend/autosuspend_testing.h"

namespace {

autosuspend_ops* g_ops = nullptr;
bool g_enabled = false;

int autosuspend_init() {
    if (g_ops != nullptr) return 0;
    g_ops = autosuspend_wakeup_count_init();
    if (g_ops == nullptr) {
        LOG(ERROR) << "failed to initialize autosuspend";
        return -1;
    }
    LOG(VERBOSE) << "autosuspend initialized";
    return 0;
}

}  // namespace

int autosuspend_enable(void) {
    int ret = autosuspend_init();
    if (ret != 0) return ret;
    LOG(VERBOSE) << "autosuspend_enable";
    if (g_enabled) return 0;
    ret = g_ops->enable();
    if (ret != 0) return ret;
    g_enabled = true;
    return 0;
}

int autosuspend_disable(void) {
    int ret = autosuspend_init();
    if (ret != 0) return ret;
    LOG(VERBOSE) << "autosuspend_disable";
    if (!g_enabled) return 0;
    ret = g_ops->disable();
    if (ret != 0) return ret;
    g_enabled = false;
    return 0;
}

void autosuspend_set_wakeup_callback(void (*func)(bool success)) {
    if (autosuspend_init() != 0) return;
    g_ops->set_wakeup_callback(func);
}

void autosuspend_reset_for_testing() {
    autosuspend_wakeup_count_reset_for_testing();
    g_ops = nullptr;
    g_enabled = false;
}
