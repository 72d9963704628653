// The battery monitor over power-supply trees: discovery, readings, the
// summary line, the dump, single properties and the charging policy.

#include <android-base/file.h>
#include <android-base/properties.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "healthd/BatteryMonitor.h"
#include "healthd_testing/power_supply_tree.h"
#include "platform/host/klog_capture.h"
#include "platform/host/properties.h"

namespace android {
namespace {

using ::aidl::android::hardware::health::BatteryCapacityLevel;
using ::aidl::android::hardware::health::BatteryChargingPolicy;
using ::aidl::android::hardware::health::BatteryChargingState;
using ::aidl::android::hardware::health::BatteryHealth;
using ::aidl::android::hardware::health::BatteryStatus;
using HealthInfo = BatteryMonitor::HealthInfo;
using healthd_testing::PowerSupplyTree;

using Files = std::vector<std::pair<std::string, std::string>>;

// A battery with every file the monitor looks for.
Files FullBattery() {
    // The values end in a newline, as kernel attribute files do, and some have signs, blanks or a
    // hex prefix, so that trimming and number parsing are exercised as well. The health_status of
    // 0 matters: a number above 0 would override the health text.
    return {{"type", "Battery\n"},
            {"status", "Charging\n"},
            {"health", "Good\n"},
            {"present", "1\n"},
            {"capacity", "73\n"},
            {"voltage_now", "3987654\n"},
            {"charge_full", "300000\n"},
            {"current_now", "-120000\n"},
            {"cycle_count", "17\n"},
            {"capacity_level", "Normal\n"},
            {"time_to_full_now", "-1\n"},
            {"charge_full_design", "310000\n"},
            {"current_avg", "-110000\n"},
            {"charge_counter", "219000\n"},
            {"temp", "-15\n"},
            {"technology", " Li-ion \n"},
            {"state_of_health", "97\n"},
            {"health_status", "0\n"},
            {"manufacturing_date", "1600000000\n"},
            {"first_usage_date", "0x60000000\n"},
            {"charging_state", "4\n"},
            {"charging_policy", "2\n"}};
}

// A fresh monitor over the tree, with its configuration and the kernel log.
struct Monitor {
    // Declared before the monitor and so destroyed after it; init() is given its address and fills
    // in the paths it finds.
    healthd_config config;
    BatteryMonitor monitor;
    // Captures from construction on, so the warnings of init() are in it too. Tests that want only
    // later messages call Clear() first.
    platform::host::KlogCapture klog;

    // Sets the defaults only. A test that needs another setting changes config between this and
    // init().
    Monitor() { InitHealthdConfig(&config); }
    // Reads the files anew on each call, so a file rewritten between two calls shows in the second
    // reading. The tests run init() before it, since that is where the supplies are discovered.
    const HealthInfo& Update() {
        monitor.updateValues();
        return monitor.getHealthInfo();
    }
    // Clears the log first, otherwise the path warnings of init() would stand in front of the
    // summary. Its callers run Update() beforehand, so there is a reading to print.
    std::string Summary() {
        klog.Clear();
        monitor.logValues();
        return klog.Joined();
    }
};

// One row of the tree tests: build writes the supplies before the monitor exists, and check looks
// at the outcome.
struct TreeCase {
    const char* what;
    std::function<void(PowerSupplyTree&)> build;
    // Given the tree (for listing order), the monitor after init and one update.
    std::function<void(PowerSupplyTree&, Monitor&, const HealthInfo&)> check;
};

// Found by googletest through the argument's namespace. Without it a failing case would be shown
// as raw bytes, and the test names carry only an index.
void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.what; }

class BatteryMonitorTreeTest : public testing::TestWithParam<TreeCase> {};

TEST_P(BatteryMonitorTreeTest, ReadsTheTree) {
    // Comes first because its constructor points the sysroot at the new directory, which must be
    // in place before init() looks for supplies; it is also destroyed last.
    PowerSupplyTree tree;
    GetParam().build(tree);
    Monitor m;
    m.monitor.init(&m.config);
    // Update() is an argument, so it has run before check begins; the log that check sees holds
    // the messages of both init() and this update.
    GetParam().check(tree, m, m.Update());
}

// Power of a charger given as (current µA, voltage µV).
TreeCase EqualPowerChargers() {
    return {"equal_power_chargers_first_listed_wins",
            [](PowerSupplyTree& t) {
                // Both chargers give 5 W: 1 A at 5 V and 2 A at 2.5 V. A later charger must
                // therefore have strictly more power to replace the one already chosen.
                t.Add("battery", FullBattery());
                t.Add("ac1", {{"type", "Mains"}, {"online", "1"}, {"current_max", "1000000"},
                              {"voltage_max", "5000000"}});
                t.Add("ac2", {{"type", "Mains"}, {"online", "1"}, {"current_max", "2000000"},
                              {"voltage_max", "2500000"}});
            },
            [](PowerSupplyTree& t, Monitor&, const HealthInfo& info) {
                // The order in which a directory is listed depends on the file system, so the
                // expected winner is looked up instead of being fixed as ac1.
                std::string first;
                for (const std::string& n : t.ListingOrder()) {
                    if (n != "battery") {
                        first = n;
                        break;
                    }
                }
                EXPECT_TRUE(info.chargerAcOnline);
                EXPECT_EQ(info.maxChargingCurrentMicroamps, first == "ac1" ? 1000000 : 2000000);
                EXPECT_EQ(info.maxChargingVoltageMicrovolts, first == "ac1" ? 5000000 : 2500000);
            }};
}

TreeCase FirstBatteryWins() {
    return {"first_battery_wins_each_path",
            [](PowerSupplyTree& t) {
                // Both batteries have a capacity but only bat_b has a voltage, so the paths are
                // settled file by file: the level comes from the battery listed first, the voltage
                // from bat_b in either order.
                t.Add("bat_a", {{"type", "Battery"}, {"capacity", "50"}});
                t.Add("bat_b", {{"type", "Battery"}, {"capacity", "60"}, {"voltage_now", "4000000"}});
            },
            [](PowerSupplyTree& t, Monitor& m, const HealthInfo& info) {
                const std::vector<std::string> order = t.ListingOrder();
                // Guards the order[0] below; a failed ASSERT leaves only this lambda.
                ASSERT_EQ(order.size(), 2u);
                EXPECT_EQ(info.batteryLevel, order[0] == "bat_a" ? 50 : 60);
                EXPECT_EQ(info.batteryVoltageMillivolts, 4000);  // only bat_b has the file
                EXPECT_EQ(m.config.batteryCapacityPath, t.File(order[0], "capacity").c_str());
                EXPECT_TRUE(info.batteryPresent);  // no present file: the battery was found
            }};
}

INSTANTIATE_TEST_SUITE_P(
    Trees, BatteryMonitorTreeTest,
    testing::Values(
        TreeCase{"usb_pd_is_ac_usb_pd_drp_is_usb",
                 [](PowerSupplyTree& t) {
                     t.Add("battery", FullBattery());
                     // The two types differ only in their suffix but set different flags, so the
                     // type must be matched as a whole and not by its beginning.
                     t.Add("pd", {{"type", "USB_PD"}, {"online", "1"}});
                     t.Add("drp", {{"type", "USB_PD_DRP"}, {"online", "1"}});
                 },
                 [](PowerSupplyTree&, Monitor&, const HealthInfo& info) {
                     EXPECT_TRUE(info.chargerAcOnline);
                     EXPECT_TRUE(info.chargerUsbOnline);
                     EXPECT_FALSE(info.chargerWirelessOnline);
                     EXPECT_FALSE(info.chargerDockOnline);
                     // Neither has current_max or voltage_max: 0 µA at 5 V is no power.
                     EXPECT_EQ(info.maxChargingCurrentMicroamps, 0);
                 }},
        TreeCase{"device_scoped_battery_is_ignored_and_its_is_dock_unread",
                 [](PowerSupplyTree& t) {
                     // Has everything that would make it count as a battery or a dock except its
                     // scope. The newline after "Device" must be trimmed for the scope to be
                     // recognised.
                     t.Add("stylus", {{"type", "Battery"}, {"scope", "Device\n"}, {"capacity", "9"},
                                      {"is_dock", "1"}, {"online", "1"}});
                 },
                 [](PowerSupplyTree&, Monitor& m, const HealthInfo& info) {
                     EXPECT_FALSE(info.chargerDockOnline);
                     EXPECT_FALSE(info.batteryPresent);
                     EXPECT_EQ(info.batteryLevel, 0);
                     EXPECT_TRUE(m.config.batteryCapacityPath.isEmpty());
                     // Just this one line: with no battery found, the warnings for the single
                     // paths are left out.
                     EXPECT_EQ(m.klog.Joined(), "<4>healthd: No battery devices found\n");
                 }},
        TreeCase{"system_scoped_battery_counts",
                 [](PowerSupplyTree& t) {
                     // The counterpart of the stylus case: a scope file alone does not exclude a
                     // battery, only the value "Device" does.
                     t.Add("battery", {{"type", "Battery"}, {"scope", "System"}, {"capacity", "9"}});
                 },
                 [](PowerSupplyTree&, Monitor&, const HealthInfo& info) {
                     EXPECT_TRUE(info.batteryPresent);
                     EXPECT_EQ(info.batteryLevel, 9);
                 }},
        FirstBatteryWins(),
        TreeCase{"no_battery",
                 [](PowerSupplyTree& t) { t.Add("usb", {{"type", "USB"}, {"online", "1"}}); },
                 [](PowerSupplyTree&, Monitor& m, const HealthInfo& info) {
                     // init() writes these back into the config that the caller passed in: without
                     // a battery both poll intervals become -1.
                     EXPECT_EQ(m.config.fastPollSeconds, -1);
                     EXPECT_EQ(m.config.slowPollSeconds, -1);
                     EXPECT_FALSE(info.batteryPresent);
                     // The charger letters are printed even when there is no battery; u stands for
                     // the USB supply that is online.
                     EXPECT_EQ(m.Summary(), "<4>healthd: battery none chg=u\n");
                 }},
        EqualPowerChargers(),
        TreeCase{"no_voltage_max_counts_five_volts",
                 [](PowerSupplyTree& t) {
                     t.Add("battery", FullBattery());
                     t.Add("usb", {{"type", "USB"}, {"online", "1"}, {"current_max", "2000000"}});
                     t.Add("wl", {{"type", "Wireless"}, {"online", "1"}, {"current_max", "1500000"},
                                  {"voltage_max", "6000000"}});
                 },
                 [](PowerSupplyTree&, Monitor&, const HealthInfo& info) {
                     // 2 A at 5 V (10 W) beats 1.5 A at 6 V (9 W).
                     EXPECT_EQ(info.maxChargingCurrentMicroamps, 2000000);
                     // No file holds this number: the assumed 5 V is reported as well as used in
                     // the comparison.
                     EXPECT_EQ(info.maxChargingVoltageMicrovolts, 5000000);
                     // Losing the power comparison does not clear a charger's online flag.
                     EXPECT_TRUE(info.chargerWirelessOnline);
                 }},
        TreeCase{"offline_and_unreadable_chargers",
                 [](PowerSupplyTree& t) {
                     t.Add("battery", FullBattery());
                     // Has a current limit but is offline. If offline chargers were compared too,
                     // the maximum below would be 3000000 and not 0.
                     t.Add("ac", {{"type", "Mains"}, {"online", "0"}, {"current_max", "3000000"}});
                     t.Add("usb", {{"type", "USB"}, {"current_max", "3000000"}});
                     // Two ways for a read to fail: here the name can be opened but not read as a
                     // file, while the dangling link of the dock cannot be opened at all. Both
                     // must count as offline.
                     t.Unreadable("usb", "online");
                     t.Add("dock", {{"type", "Dock"}, {"current_max", "3000000"}});
                     t.Dangling("dock", "online");
                 },
                 [](PowerSupplyTree&, Monitor&, const HealthInfo& info) {
                     EXPECT_FALSE(info.chargerAcOnline);
                     EXPECT_FALSE(info.chargerUsbOnline);
                     EXPECT_FALSE(info.chargerDockOnline);
                     EXPECT_EQ(info.maxChargingCurrentMicroamps, 0);
                 }},
        TreeCase{"unknown_supply_with_is_dock_is_a_dock_listed_once",
                 [](PowerSupplyTree& t) {
                     t.Add("battery", FullBattery());
                     // The type alone says nothing; it is the is_dock file that makes this supply
                     // a dock, and its current then counts like that of any other charger.
                     t.Add("pogo", {{"type", "Unknown"}, {"is_dock", "1"}, {"online", "1"},
                                    {"current_max", "500000"}});
                 },
                 [](PowerSupplyTree&, Monitor&, const HealthInfo& info) {
                     EXPECT_TRUE(info.chargerDockOnline);
                     EXPECT_EQ(info.maxChargingCurrentMicroamps, 500000);
                 }},
        TreeCase{"malformed_numbers_read_as_zero",
                 [](PowerSupplyTree& t) {
                     // In turn: text after the digits, a number too large for 32 bits, a hex
                     // prefix without digits, and an empty file, all read as 0. The cycle count is
                     // well formed: once its blanks are trimmed, 0x1F is 1 × 16 + 15 = 31.
                     t.Add("battery", {{"type", "Battery"}, {"capacity", "12abc"},
                                       {"temp", "99999999999"}, {"current_now", "0x"},
                                       {"cycle_count", " 0x1F\n"}, {"charge_full", ""}});
                 },
                 [](PowerSupplyTree&, Monitor&, const HealthInfo& info) {
                     EXPECT_EQ(info.batteryLevel, 0);
                     EXPECT_EQ(info.batteryTemperatureTenthsCelsius, 0);
                     EXPECT_EQ(info.batteryCurrentMicroamps, 0);
                     EXPECT_EQ(info.batteryCycleCount, 31);
                     EXPECT_EQ(info.batteryFullChargeUah, 0);
                 }},
        TreeCase{"every_file_of_a_full_battery",
                 [](PowerSupplyTree& t) { t.Add("battery", FullBattery()); },
                 [](PowerSupplyTree&, Monitor& m, const HealthInfo& info) {
                     EXPECT_EQ(m.klog.Joined(), "");  // every path found: no warning
                     EXPECT_EQ(info.batteryStatus, BatteryStatus::CHARGING);
                     EXPECT_EQ(info.batteryHealth, BatteryHealth::GOOD);
                     EXPECT_TRUE(info.batteryPresent);
                     EXPECT_EQ(info.batteryLevel, 73);
                     // 3987654 µV divided by 1000, with the rest cut off and not rounded to 3988.
                     EXPECT_EQ(info.batteryVoltageMillivolts, 3987);
                     EXPECT_EQ(info.batteryFullChargeUah, 300000);
                     EXPECT_EQ(info.batteryCurrentMicroamps, -120000);
                     EXPECT_EQ(info.batteryCycleCount, 17);
                     EXPECT_EQ(info.batteryCapacityLevel, BatteryCapacityLevel::NORMAL);
                     EXPECT_EQ(info.batteryChargeTimeToFullNowSeconds, -1);
                     EXPECT_EQ(info.batteryFullChargeDesignCapacityUah, 310000);
                     EXPECT_EQ(info.batteryCurrentAverageMicroamps, -110000);
                     EXPECT_EQ(info.batteryChargeCounterUah, 219000);
                     EXPECT_EQ(info.batteryTemperatureTenthsCelsius, -15);
                     EXPECT_EQ(info.batteryTechnology, "Li-ion");
                     // Must be an ASSERT: reading through an empty optional in the next lines
                     // would be undefined.
                     ASSERT_TRUE(info.batteryHealthData.has_value());
                     EXPECT_EQ(info.batteryHealthData->batteryStateOfHealth, 97);
                     EXPECT_EQ(info.batteryHealthData->batteryManufacturingDateSeconds, 1600000000);
                     EXPECT_EQ(info.batteryHealthData->batteryFirstUsageSeconds, 0x60000000);
                     // State and policy number their values differently: the state file says 4 and
                     // the policy file 2, yet both mean LONG_LIFE.
                     EXPECT_EQ(info.chargingState, BatteryChargingState::LONG_LIFE);
                     EXPECT_EQ(info.chargingPolicy, BatteryChargingPolicy::LONG_LIFE);
                 }},
        TreeCase{"missing_paths_warn_in_order_and_health_index_stands_in",
                 [](PowerSupplyTree& t) {
                     // Has no state_of_health file, so health_index supplies that value and no
                     // warning is expected for it.
                     t.Add("battery", {{"type", "Battery"}, {"capacity", "5"},
                                       {"health_index", "88"}, {"temp", "250"}});
                 },
                 [](PowerSupplyTree&, Monitor& m, const HealthInfo& info) {
                     // The whole text is compared, so the order of the warnings and their uneven
                     // spelling, some with a full stop after the name, are part of what is
                     // checked. The current_avg and charge_counter files are missing too but
                     // produce no line.
                     EXPECT_EQ(m.klog.Joined(),
                               "<4>healthd: BatteryStatusPath not found\n"
                               "<4>healthd: BatteryHealthPath not found\n"
                               "<4>healthd: BatteryPresentPath not found\n"
                               "<4>healthd: BatteryVoltagePath not found\n"
                               "<4>healthd: BatteryTechnologyPath not found\n"
                               "<4>healthd: BatteryCurrentNowPath not found\n"
                               "<4>healthd: BatteryFullChargePath not found\n"
                               "<4>healthd: BatteryCycleCountPath not found\n"
                               "<4>healthd: batteryCapacityLevelPath not found\n"
                               "<4>healthd: batteryChargeTimeToFullNowPath. not found\n"
                               "<4>healthd: batteryFullChargeDesignCapacityUahPath. not found\n"
                               "<4>healthd: batteryHealthStatusPath not found\n"
                               "<4>healthd: batteryManufacturingDatePath not found\n"
                               "<4>healthd: batteryFirstUsageDatePath not found\n"
                               "<4>healthd: chargingStatePath not found\n"
                               "<4>healthd: chargingPolicyPath not found\n");
                     ASSERT_TRUE(info.batteryHealthData.has_value());
                     EXPECT_EQ(info.batteryHealthData->batteryStateOfHealth, 88);
                     // Defaults of a reading where the files are missing.
                     EXPECT_EQ(info.batteryStatus, BatteryStatus::UNKNOWN);
                     EXPECT_EQ(info.batteryHealth, BatteryHealth::UNKNOWN);
                     EXPECT_EQ(info.batteryCapacityLevel, BatteryCapacityLevel::UNSUPPORTED);
                     // The default here is -1 and not 0, since 0 would read as a battery that is
                     // already full.
                     EXPECT_EQ(info.batteryChargeTimeToFullNowSeconds, -1);
                     EXPECT_EQ(info.chargingPolicy, BatteryChargingPolicy::INVALID);
                 }}));

TEST(BatteryMonitorTest, IgnoredSupplyNamesAreSkipped) {
    PowerSupplyTree tree;
    tree.Add("battery", FullBattery());
    tree.Add("usb", {{"type", "USB"}, {"online", "1"}});
    Monitor m;
    // Must be set before init(), which is where supplies are picked. The USB supply is online, so
    // only the ignore list can keep its flag false.
    m.config.ignoredSupplyNames.push_back(String8("usb"));
    m.monitor.init(&m.config);
    EXPECT_FALSE(m.Update().chargerUsbOnline);
}

TEST(BatteryMonitorTest, MicrovoltsTruncateTowardZero) {
    // Integer division cuts toward zero on both sides: -1999 gives -1, where rounding down would
    // give -2, and -999 gives 0.
    for (auto [microvolts, millivolts] :
         {std::pair{"999", 0}, {"-999", 0}, {"-1999", -1}, {"4200999", 4200}}) {
        PowerSupplyTree tree;
        tree.Add("battery", {{"type", "Battery"}, {"voltage_now", microvolts}});
        Monitor m;
        m.monitor.init(&m.config);
        EXPECT_EQ(m.Update().batteryVoltageMillivolts, millivolts) << microvolts;
    }
}

TEST(BatteryMonitorTest, MissingClassDirectoryIsAnErrorAndNoBattery) {
    PowerSupplyTree tree;
    // rmdir removes only empty directories, which works here because no supply has been added yet.
    rmdir(tree.Class().c_str());
    Monitor m;
    m.monitor.init(&m.config);
    EXPECT_EQ(m.klog.Joined(), "<3>healthd: Could not open " + tree.Class() +
                                   "\n<4>healthd: No battery devices found\n");
    // The same setting as for a class directory that exists but holds no battery.
    EXPECT_EQ(m.config.fastPollSeconds, -1);
}

// Battery texts: each row is the file, its text, and what the reading shows.
TEST(BatteryMonitorTest, TextMapsAndHealthStatus) {
    // An unknown word gives a default and a warning, while an unknown number gives a default
    // silently: charging_state 9 becomes 1 without a message. Words are matched with their case,
    // so "charging" is not "Charging".
    struct Row {
        const char* file;
        const char* text;
        // Casts to int, so that fields of different enum types fit into one table.
        std::function<int(const HealthInfo&)> field;
        int expected;
        const char* warning;  // "" for none
    } rows[] = {
        {"health", "Warm", [](auto& i) { return int(i.batteryHealth); }, 2, ""},
        {"health", "Cool", [](auto& i) { return int(i.batteryHealth); }, 2, ""},
        {"health", "Hot", [](auto& i) { return int(i.batteryHealth); }, 3, ""},
        {"health", "Calibration required", [](auto& i) { return int(i.batteryHealth); }, 12, ""},
        {"health", "Over voltage", [](auto& i) { return int(i.batteryHealth); }, 5, ""},
        {"health", "Smoking", [](auto& i) { return int(i.batteryHealth); }, 1,
         "<4>healthd: Unknown battery health 'Smoking'\n"},
        {"status", "Not charging", [](auto& i) { return int(i.batteryStatus); }, 4, ""},
        {"status", "charging", [](auto& i) { return int(i.batteryStatus); }, 1,
         "<4>healthd: Unknown battery status 'charging'\n"},
        {"capacity_level", "Critical", [](auto& i) { return int(i.batteryCapacityLevel); }, 1,
         ""},
        {"capacity_level", "Empty", [](auto& i) { return int(i.batteryCapacityLevel); }, -1,
         "<4>healthd: Unsupported battery capacity level 'Empty'\n"},
        {"charging_state", "9", [](auto& i) { return int(i.chargingState); }, 1, ""},
        {"charging_policy", "3", [](auto& i) { return int(i.chargingPolicy); }, 3, ""},
        {"charging_policy", "4", [](auto& i) { return int(i.chargingPolicy); }, 1, ""},
        // The health-status number wins over the text when above 0.
        {"health_status", "1", [](auto& i) { return int(i.batteryHealth); }, 8, ""},
        {"health_status", "2", [](auto& i) { return int(i.batteryHealth); }, 4, ""},
        {"health_status", "3", [](auto& i) { return int(i.batteryHealth); }, 6, ""},
        {"health_status", "4", [](auto& i) { return int(i.batteryHealth); }, 11, ""},
        {"health_status", "5", [](auto& i) { return int(i.batteryHealth); }, 12, ""},
        {"health_status", "9", [](auto& i) { return int(i.batteryHealth); }, 1, ""},
        {"health_status", "0", [](auto& i) { return int(i.batteryHealth); }, 7, ""},
        {"health_status", "-3", [](auto& i) { return int(i.batteryHealth); }, 7, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.file) + "=" + row.text);
        PowerSupplyTree tree;
        Files files = FullBattery();
        // "Cold" reads as 7, which none of the health_status numbers above 0 gives here, so a 7
        // shows that the text was used.
        files.emplace_back("health", "Cold");  // written after, so it replaces "Good"
        tree.Add("battery", files);
        // Written last so that the row's text replaces whatever the full battery had in that file.
        tree.Write("battery", row.file, row.text);
        Monitor m;
        m.monitor.init(&m.config);
        // Drops whatever init() logged, so the comparison below sees only the update's own
        // warning.
        m.klog.Clear();
        EXPECT_EQ(row.field(m.Update()), row.expected);
        EXPECT_EQ(m.klog.Joined(), row.warning);
    }
}

TEST(BatteryMonitorTest, FakeBatteryPropertyFixesLevelAndTemperature) {
    for (const char* value : {"1", "0", "x"}) {
        SCOPED_TRACE(value);
        // Clears the value of the round before. The property is then set before the monitor is
        // built, so that it is in place whenever the monitor looks at it.
        platform::host::ResetPropertiesForTesting();
        ASSERT_TRUE(android::base::SetProperty("ro.boot.fake_battery", value));
        PowerSupplyTree tree;
        tree.Add("battery", FullBattery());
        Monitor m;
        m.monitor.init(&m.config);
        const HealthInfo& info = m.Update();
        // Only "1" switches the fixed values on: level 42 and 424 tenths, that is 42.4 °C. With
        // "0" or "x" the files are read as usual.
        const bool fake = std::string(value) == "1";
        EXPECT_EQ(info.batteryLevel, fake ? 42 : 73);
        EXPECT_EQ(info.batteryTemperatureTenthsCelsius, fake ? 424 : -15);
    }
    // Leaves no property behind for the tests that run after this one in the same process.
    platform::host::ResetPropertiesForTesting();
}

TEST(BatteryMonitorTest, SummaryLineAndDumpByteForByte) {
    PowerSupplyTree tree;
    tree.Add("battery", FullBattery());
    tree.Add("ac", {{"type", "Mains"}, {"online", "1"}, {"current_max", "1500000"},
                    {"voltage_max", "9000000"}});
    tree.Add("wl", {{"type", "Wireless"}, {"online", "1"}});
    Monitor m;
    m.monitor.init(&m.config);
    m.Update();
    // The temperature of -15 tenths is printed as -1.5, keeping its sign, and h and st are the
    // enum numbers. Both chargers are online, hence "aw", although wl has no current limit.
    EXPECT_EQ(m.Summary(),
              "<4>healthd: battery l=73 v=3987 t=-1.5 h=2 st=2 c=-120000 fc=300000 cc=17 chg=aw\n");

    // The "read now" lines read the files again; the others keep the reading.
    tree.Write("battery", "current_now", "-5");
    // Changed after the reading but not read again: the dump must still say 17.
    tree.Write("battery", "cycle_count", "99");
    TemporaryFile out;
    m.monitor.dumpState(out.fd);
    std::string dump;
    ASSERT_TRUE(android::base::ReadFileToString(out.path, &dump));
    // "current now" appears twice on purpose: first -5 from the rewritten file, then -120000 from
    // the stored reading. The temperature stays in tenths here, unlike in the summary.
    EXPECT_EQ(dump,
              "ac: 1 usb: 0 wireless: 1 dock: 0 current_max: 1500000 voltage_max: 9000000\n"
              "status: 2 health: 2 present: 1\n"
              "level: 73 voltage: 3987 temp: -15\n"
              "current now: -5\n"
              "current avg: -110000\n"
              "charge counter: 219000\n"
              "current now: -120000\n"
              "cycle count: 17\n"
              "Full charge: 300000\n");
}

TEST(BatteryMonitorTest, SummaryWithoutOptionalPathsAndPositiveTemperature) {
    PowerSupplyTree tree;
    // A present file overrules discovery: the battery was found, but a 0 makes it absent and the
    // summary drops its other values.
    tree.Add("battery", {{"type", "Battery"}, {"capacity", "100"}, {"temp", "305"},
                         {"status", "Full"}, {"present", "0"}});
    Monitor m;
    m.monitor.init(&m.config);
    EXPECT_FALSE(m.Update().batteryPresent);  // the present file says 0
    EXPECT_EQ(m.Summary(), "<4>healthd: battery none chg=\n");
    tree.Write("battery", "present", "1");
    m.Update();
    // A missing voltage file still prints v=0, while c, fc and cc are left out altogether when
    // their files are missing. 305 tenths become 30.5.
    EXPECT_EQ(m.Summary(), "<4>healthd: battery l=100 v=0 t=30.5 h=1 st=5 chg=\n");
}

TEST(BatteryMonitorTest, Properties) {
    PowerSupplyTree tree;
    tree.Add("battery", FullBattery());
    Monitor m;
    // Static, so that the reader can use it without a capture and the test can change it between
    // calls.
    static int64_t energy = 0;
    // Stands in for a device's energy counter; a negative value makes it report failure after it
    // has stored the number.
    m.config.energyCounterReader = [](int64_t* value) -> int {
        *value = energy;
        return energy < 0 ? BAD_VALUE : OK;
    };
    m.monitor.init(&m.config);
    // The numbers are property ids. Ids 0 and 13 are outside the known range, and 11 is refused
    // here as well; all three store INT32_MIN instead of leaving the value alone. Id 5 is tested
    // separately below because its result comes from the reader.
    struct Row {
        int id;
        status_t status;
        int64_t value;
    } rows[] = {
        {1, OK, 219000},      {2, OK, -120000},     {3, OK, -110000},
        {4, OK, 73},          {6, OK, 2},           {7, OK, 1600000000},
        {8, OK, 0x60000000},  {9, OK, 2},           {10, OK, 97},
        {11, BAD_VALUE, INT32_MIN}, {12, OK, 0},    {0, BAD_VALUE, INT32_MIN},
        {13, BAD_VALUE, INT32_MIN},
    };
    for (const Row& row : rows) {
        BatteryProperty value{};
        EXPECT_EQ(m.monitor.getProperty(row.id, &value), row.status) << row.id;
        EXPECT_EQ(value.valueInt64, row.value) << row.id;
    }
    // Needs more than 32 bits, so any narrowing on the way from the reader to the property would
    // change it.
    energy = 123456789012;
    BatteryProperty value{};
    EXPECT_EQ(m.monitor.getProperty(5, &value), OK);
    EXPECT_EQ(value.valueInt64, 123456789012);
    // The reader's own error must come back as the status of getProperty.
    energy = -1;
    EXPECT_EQ(m.monitor.getProperty(5, &value), BAD_VALUE);

    // Starts with a text, so that the empty result proves the call cleared it and did not just
    // leave it alone.
    std::optional<std::string> serial = "old";
    EXPECT_EQ(m.monitor.getSerialNumber(&serial), OK);
    EXPECT_FALSE(serial.has_value());
}

TEST(BatteryMonitorTest, PropertiesWithoutPaths) {
    PowerSupplyTree tree;
    tree.Add("battery", {{"type", "Battery"}});
    Monitor m;
    m.monitor.init(&m.config);
    // The first four ids have no file to read and 5 has no reader set by this test; each reports
    // that instead of returning 0 with OK.
    for (int id : {1, 2, 3, 4, 5}) {
        BatteryProperty value{};
        EXPECT_EQ(m.monitor.getProperty(id, &value), NAME_NOT_FOUND) << id;
    }
    // These ids answer OK with 0 even though their files are missing, so for them a caller cannot
    // tell a missing file from a real 0 by the status.
    for (int id : {7, 8, 10}) {
        BatteryProperty value{};
        EXPECT_EQ(m.monitor.getProperty(id, &value), OK) << id;
        EXPECT_EQ(value.valueInt64, 0) << id;
    }
    // Without files, the status and the policy fall back to 1, the same number that unknown values
    // give.
    EXPECT_EQ(m.monitor.getChargeStatus(), 1);
    EXPECT_EQ(m.monitor.getChargingPolicy(), 1);
    // Setting differs from getting: with no path there is nowhere to write, so it is an error and
    // not a default.
    EXPECT_EQ(m.monitor.setChargingPolicy(2), NAME_NOT_FOUND);
}

TEST(BatteryMonitorTest, ChargingPolicyIsWrittenAsDecimalWithoutRangeCheck) {
    PowerSupplyTree tree;
    tree.Add("battery", FullBattery());
    Monitor m;
    m.monitor.init(&m.config);
    // Any integer is passed on to the file; the range is checked only when the policy is read
    // back.
    EXPECT_EQ(m.monitor.setChargingPolicy(-7), OK);
    std::string text;
    ASSERT_TRUE(android::base::ReadFileToString(tree.File("battery", "charging_policy"), &text));
    // The old "2" and its newline are gone, and no newline is added.
    EXPECT_EQ(text, "-7");
    EXPECT_EQ(m.monitor.getChargingPolicy(), 1);  // not a policy: the default
    EXPECT_EQ(m.monitor.setChargingPolicy(3), OK);
    EXPECT_EQ(m.monitor.getChargingPolicy(), 3);

    // A file that cannot be written: a link to /proc/version (read-only even for root).
    unlink(tree.File("battery", "charging_policy").c_str());
    // The old file had to be unlinked first, because symlink fails on a name that exists. The
    // monitor found this path in init() and keeps using the name, so its write follows the link.
    ASSERT_EQ(symlink("/proc/version", tree.File("battery", "charging_policy").c_str()), 0);
    m.klog.Clear();
    // 1 is a valid policy, so only the write itself can cause the failure and its warning.
    EXPECT_EQ(m.monitor.setChargingPolicy(1), BAD_VALUE);
    EXPECT_EQ(m.klog.Joined(), "<4>healthd: setChargingPolicy fail\n");
}

}  // namespace
}  // namespace android
