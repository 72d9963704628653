// The program's charger mode: which argument selects it, and the wait for a
// known battery status on a virtual clock.

#include <android-base/file.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ChargerMode.h"
#include "healthd_testing/power_supply_tree.h"
#include "platform/host/virtual_clock.h"
#include "platform/log/capture.h"

namespace aidl::android::hardware::health::implementation {
namespace {

using healthd_testing::PowerSupplyTree;
using platform::host::VirtualClock;
using platform::log::LogCapture;

constexpr char kTag[] = "android.hardware.health@2.1-impl-brelo";
constexpr char kTimeout[] = "Timeout waiting for battery status become available.";

// Tries ChargerModeRequested on argument lists that differ from --charger by case, by length or by
// place. What follows the first argument makes no difference, while "-v" ahead of --charger turns
// the mode off.
TEST(ChargerModeTest, OnlyTheExactFirstArgumentSelectsIt) {
    struct Case {
        std::vector<const char*> args;  // after the program's name
        bool charger;
    };
    const Case cases[] = {
            {{"--charger"}, true},
            {{"--charger", "more"}, true},
            {{}, false},
            {{"--chargerX"}, false},
            {{"--CHARGER"}, false},
            {{"--charge"}, false},
            {{""}, false},
            {{"-v", "--charger"}, false},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv{const_cast<char*>("health-service")};
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        std::string what;
        for (const char* a : c.args) what += std::string("'") + a + "' ";
        SCOPED_TRACE(what);
        argv.push_back(nullptr);
        // The closing null pointer is left out of the count, as for a real main. With no arguments
        // argv holds the name and the null, so argc is 1 and argv[1] is null.
        EXPECT_EQ(ChargerModeRequested(static_cast<int>(argv.size()) - 1, argv.data()), c.charger);
    }
}

// Plays the clock for WaitForBatteryStatus, which runs on a second thread. A known status ends the
// wait at that read; after six pauses without one the timeout line is logged.
TEST(ChargerModeTest, TheBatteryStatusWait) {
    struct Case {
        const char* what;
        const char* status;  // null: no file at first
        int appears_after;   // pauses until `later` is written; -1: never
        const char* later;
        size_t pauses;
        bool timeout_line;
    };
    const Case cases[] = {
            {"trimmed known status", " Full\n", -1, nullptr, 0, false},
            {"each known status", "Not charging", -1, nullptr, 0, false},
            {"unknown six times", "Unknown", -1, nullptr, 6, true},
            {"other text", "Charged", -1, nullptr, 6, true},
            {"empty file", "", -1, nullptr, 6, true},
            {"missing", nullptr, -1, nullptr, 6, true},
            {"there at the third read", nullptr, 2, "Charging\n", 2, false},
            {"known at the sixth read", "Unknown", 5, "Discharging", 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PowerSupplyTree tree;
        if (c.status) tree.Add("battery", {{"status", c.status}});
        VirtualClock clock;
        LogCapture log(LogCapture::Echo::kSilent);
        // The wait needs its own thread, because it sleeps until this one moves the virtual clock.
        std::thread waiter(WaitForBatteryStatus);
        // Each pause ends when the clock has moved a second on.
        for (size_t pause = 1; pause <= c.pauses; ++pause) {
            if (!clock.WaitForSleep(pause)) {
                ADD_FAILURE() << "no pause " << pause;
                // Leaves the loop and not the test, so that the clock is still released and the
                // thread joined. Destroying a joinable std::thread would terminate the program.
                break;
            }
            // Written while the waiter is paused, so the next read finds it. With appears_after 2,
            // reads one and two fail, the file comes during the second pause, and the third read
            // ends the wait after 2 pauses.
            if (static_cast<int>(pause) == c.appears_after) tree.Add("battery", {{"status", c.later}});
            clock.AdvanceMs(1000);
        }
        // A pause too many ends at once instead of holding the test.
        clock.Release();
        waiter.join();
        // Sleeps are counted in microseconds: 2 pauses give {1000000, 1000000}, and a status known
        // at once gives an empty list.
        EXPECT_EQ(clock.Sleeps(), std::vector<int64_t>(c.pauses, 1000000));
        size_t timeouts = 0;
        for (const platform::log::Entry& e : log.Entries()) {
            // The bool adds 0 or 1, so an entry counts when text, tag and priority all match.
            timeouts += e.text == kTimeout && e.tag == kTag && e.priority == ANDROID_LOG_ERROR;
        }
        EXPECT_EQ(timeouts, c.timeout_line ? 1u : 0u);
    }
}

}  // namespace
}  // namespace aidl::android::hardware::health::implementation
