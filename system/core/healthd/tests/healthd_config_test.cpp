/*
 * Checks that InitHealthdConfig resets a healthd_config and that copies and moves of the struct
 * carry their own strings and vector. Both tests walk the path fields through one list of member
 * pointers, so a single loop can fill or check them on whichever object it is applied to.
 */
#include <gtest/gtest.h>

#include "healthd/healthd.h"

namespace {

// Every path field, in the record's order.
std::vector<android::String8 healthd_config::*> Paths() {
    // A path field added to healthd_config has to be added here and counted in the 21 expected
    // below; nothing else ties this list to the struct.
    return {&healthd_config::batteryStatusPath,
            &healthd_config::batteryHealthPath,
            &healthd_config::batteryPresentPath,
            &healthd_config::batteryCapacityPath,
            &healthd_config::batteryVoltagePath,
            &healthd_config::batteryTemperaturePath,
            &healthd_config::batteryTechnologyPath,
            &healthd_config::batteryCurrentNowPath,
            &healthd_config::batteryCurrentAveragePath,
            &healthd_config::batteryChargeCounterPath,
            &healthd_config::batteryFullChargePath,
            &healthd_config::batteryCycleCountPath,
            &healthd_config::batteryCapacityLevelPath,
            &healthd_config::batteryChargeTimeToFullNowPath,
            &healthd_config::batteryFullChargeDesignCapacityUahPath,
            &healthd_config::batteryStateOfHealthPath,
            &healthd_config::batteryHealthStatusPath,
            &healthd_config::batteryManufacturingDatePath,
            &healthd_config::batteryFirstUsageDatePath,
            &healthd_config::chargingStatePath,
            &healthd_config::chargingPolicyPath};
}

// Supplies a non-null reader for the defaults test to see cleared; only its address matters there,
// not the value it writes.
int ReadEnergy(int64_t* out) {
    *out = 1;
    return 0;
}

TEST(HealthdConfigTest, InitGivesTheDefaults) {
    healthd_config config;
    // Start from values that differ from the defaults, so that the checks after the call show a
    // real reset, for example 50 becoming 0.
    config.fastPollSeconds = 1;
    config.bootMinimumCapacity = 50;
    config.energyCounterReader = ReadEnergy;
    config.batteryStatusPath = "/stale";
    config.ignoredSupplyNames.push_back(android::String8("usb"));
    InitHealthdConfig(&config);
    EXPECT_EQ(config.fastPollSeconds, 60);
    EXPECT_EQ(config.slowPollSeconds, 600);
    EXPECT_EQ(config.bootMinimumCapacity, 0);
    EXPECT_EQ(config.energyCounterReader, nullptr);
    EXPECT_EQ(config.keepScreenOnPredicate, nullptr);
    EXPECT_TRUE(config.ignoredSupplyNames.empty());
    ASSERT_EQ(Paths().size(), 21u);
    for (auto path : Paths()) EXPECT_TRUE((config.*path).isEmpty());
}

TEST(HealthdConfigTest, ACopyIsIndependentOfItsSource) {
    healthd_config source;
    InitHealthdConfig(&source);
    for (auto path : Paths()) source.*path = "/sys/class/power_supply/battery/x";
    source.ignoredSupplyNames.push_back(android::String8("dock"));
    healthd_config copy = source;
    // Change different fields on each side, so that storage shared in either direction would show
    // up.
    copy.batteryCapacityPath = "/other";
    copy.ignoredSupplyNames[0] = "wireless";
    source.chargingPolicyPath = "/changed";
    // Wrapping c_str() in std::string makes EXPECT_EQ compare the text; two char pointers would be
    // compared by address.
    EXPECT_EQ(std::string(source.batteryCapacityPath.c_str()), "/sys/class/power_supply/battery/x");
    EXPECT_EQ(std::string(source.ignoredSupplyNames[0].c_str()), "dock");
    EXPECT_EQ(std::string(copy.chargingPolicyPath.c_str()), "/sys/class/power_supply/battery/x");

    // The expected values were set only in the copy, so they can't have come from the source; the
    // copy isn't read after the move.
    healthd_config moved = std::move(copy);
    EXPECT_EQ(std::string(moved.batteryCapacityPath.c_str()), "/other");
    EXPECT_EQ(std::string(moved.ignoredSupplyNames[0].c_str()), "wireless");
}

}  // namespace
