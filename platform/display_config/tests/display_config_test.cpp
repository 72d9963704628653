/*
 * Checks the conversions at table points, between them and past both ends, then the switch that
 * makes initialize() fail. Both tests share the one process-wide object.
 */
#include <gtest/gtest.h>

#include "vendor/vantor/wearable/display/common/DisplayConfig.h"

using vendor::vantor::wearable::display::common::DisplayConfig;

TEST(DisplayConfig, TablesInterpolateAndClamp) {
    DisplayConfig& config = DisplayConfig::getInstance();
    EXPECT_EQ(&config, &DisplayConfig::getInstance());
    ASSERT_TRUE(config.initialize());
    EXPECT_TRUE(config.isValid);
    EXPECT_EQ(config.getNormalDbv(0.0), 8u);
    EXPECT_EQ(config.getNormalDbv(0.3), 610u);  // halfway between 120 and 1100
    EXPECT_EQ(config.getNormalDbv(1.0), 4095u);
    EXPECT_EQ(config.getNormalDbv(2.0), 4095u);
    EXPECT_EQ(config.getNormalDbv(-1.0), 8u);
    // Halfway from 4 to 200 in the doze table's first segment.
    EXPECT_EQ(config.getDozeDbv(0.25), 102u);
    EXPECT_DOUBLE_EQ(config.getNormalBrightness(610), 0.3);
    EXPECT_DOUBLE_EQ(config.getNormalBrightness(5000), 1.0);
}

TEST(DisplayConfig, TestSwitchMakesInitializeFail) {
    DisplayConfig& config = DisplayConfig::getInstance();
    DisplayConfig::setInitializeFailsForTesting(true);
    EXPECT_FALSE(config.initialize());
    EXPECT_FALSE(config.isValid);
    // The switch and the instance outlive this test, so both are put back in working order for
    // tests that run later.
    DisplayConfig::setInitializeFailsForTesting(false);
    EXPECT_TRUE(config.initialize());
}
