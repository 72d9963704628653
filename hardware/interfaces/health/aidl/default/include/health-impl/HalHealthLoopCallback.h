#pragma once

// What a HalHealthLoop tells its user: start-up, periodic work, the wish for a
// shorter wait, and every new health reading.

#include <aidl/android/hardware/health/HealthInfo.h>

#include "healthd/healthd.h"

namespace aidl::android::hardware::health {

class HalHealthLoop;

class HalHealthLoopCallback {
  public:
    virtual ~HalHealthLoopCallback() = default;

    // Copies the user's configuration into `config` and registers the user's
    // descriptors with `hal_health_loop`.
    virtual void OnInit(HalHealthLoop* hal_health_loop, struct healthd_config* config) = 0;
    virtual void OnHeartbeat() {}
    // A timeout in milliseconds the user wants at most; -1 = no wish.
    virtual int OnPrepareToWait() { return -1; }
    virtual void OnHealthInfoChanged(const HealthInfo& health_info) = 0;
};

}  // namespace aidl::android::hardware::health
