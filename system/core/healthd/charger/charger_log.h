#pragma once

// The charger's kernel-log lines: "<level>charger: ...".

#include <cutils/klog.h>

#define LOGE(x...) KLOG_ERROR("charger", x)
#define LOGW(x...) KLOG_WARNING("charger", x)
#define LOGV(x...) KLOG_DEBUG("charger", x)
