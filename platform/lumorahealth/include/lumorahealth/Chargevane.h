#pragma once

// Charge-limit keeper of the closed health support library: may change a
// reading before it reaches clients.

#include <aidl/android/hardware/health/HealthInfo.h>

namespace hardware::vantor::lumora::health {

class Chargevane {
  public:
    // `wlc_name` names the wireless charger's supply ("" = none); the two
    // paths are the charger's start and stop level files; `age_seconds` the
    // time after which it limits charging; `default_limit` and `verbose` its
    // start settings.
    Chargevane(const char* wlc_name, const char* start_level_path, const char* stop_level_path,
               int age_seconds, int default_limit, bool verbose);
    ~Chargevane();
    Chargevane(const Chargevane&) = delete;
    Chargevane& operator=(const Chargevane&) = delete;

    void setWirelessNotSupported();
    bool update(::aidl::android::hardware::health::HealthInfo* info);
};

}  // namespace hardware::vantor::lumora::health
