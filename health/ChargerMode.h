#pragma once

// The program's charger mode: chosen by the exact argument "--charger", it
// waits a while for a known battery status, then runs the charger.

#include <memory>

#include "HealthImpl.h"

namespace aidl::android::hardware::health::implementation {

// Only argv[1] is read, and only "--charger" as it stands selects the mode.
bool ChargerModeRequested(int argc, char** argv);

// Up to six reads of the battery's status, a second apart, until one of
// "Charging", "Discharging", "Not charging" or "Full"; after the sixth pause
// the time-out line, and on anyway.
void WaitForBatteryStatus();

// Logs the mode, waits for the status and runs the charger with the service.
int RunChargerMode(const std::shared_ptr<HealthImpl>& service);

}  // namespace aidl::android::hardware::health::implementation
