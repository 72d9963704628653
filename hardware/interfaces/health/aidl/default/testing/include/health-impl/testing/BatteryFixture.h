#pragma once

// The power supplies the health service tests run over: one battery, half
// full and discharging, and a USB charger that is not plugged in.

#include <healthd_testing/power_supply_tree.h>

namespace health_testing {

inline void AddBattery(healthd_testing::PowerSupplyTree* tree, int capacity = 50) {
    tree->Add("battery", {{"type", "Battery\n"},
                          {"status", "Discharging\n"},
                          {"health", "Good\n"},
                          {"present", "1\n"},
                          {"capacity", std::to_string(capacity) + "\n"},
                          {"voltage_now", "3800000\n"},
                          {"temp", "250\n"},
                          {"technology", "Li-ion\n"},
                          {"current_now", "-100000\n"},
                          {"charge_counter", "1000000\n"},
                          {"charge_full", "2000000\n"},
                          {"cycle_count", "7\n"}});
    tree->Add("usb", {{"type", "USB\n"}, {"online", "0\n"}});
}

}  // namespace health_testing
