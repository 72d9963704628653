// The device part in this process: the record's way through the closed
// library (its testing build changes it at a step), the device's
// configuration, and that configuration reaching the loop.

#include <android-base/file.h>
#include <android-base/strings.h>
#include <gtest/gtest.h>
#include <lumorahealth/testing/RecordEdit.h>
#include <servicemanager/testing/ServiceManagerFixture.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "HealthImpl.h"
#include "HealthServiceMain.h"
#include "health-impl/HalHealthLoop.h"
#include "health-impl/testing/BatteryFixture.h"
#include "platform/host/klog_capture.h"

namespace aidl::android::hardware::health::implementation {
namespace {

using ::hardware::vantor::lumora::health::testing::ClearRecordEdits;
using ::hardware::vantor::lumora::health::testing::PointerStep;
using ::hardware::vantor::lumora::health::testing::SetRecordEdit;

// A journal file for one test; the library appends to it while it lives.
class Journal {
  public:
    Journal() {
        char path[] = "/tmp/lumora_journal.XXXXXX";
        // mkstemp replaces the X's in path and creates the file. The descriptor is not needed,
        // since the library gets the file by name through the environment.
        const int fd = mkstemp(path);
        if (fd >= 0) close(fd);
        path_ = path;
        setenv("WV_LUMORA_JOURNAL", path_.c_str(), 1);
    }
    ~Journal() {
        unsetenv("WV_LUMORA_JOURNAL");
        unlink(path_.c_str());
    }
    // Reads the file anew on each call. Split leaves an empty piece after the last newline, which
    // is dropped, so an empty journal gives no lines at all.
    std::vector<std::string> Lines() const {
        std::string text;
        ::android::base::ReadFileToString(path_, &text);
        std::vector<std::string> lines = ::android::base::Split(text, "\n");
        if (!lines.empty() && lines.back().empty()) lines.pop_back();
        return lines;
    }

  private:
    std::string path_;
};

// Uses the plain defaults of InitHealthdConfig, not the device's values from
// MakeDeviceHealthdConfig.
std::shared_ptr<HealthImpl> MakeImpl() {
    auto config = std::make_unique<healthd_config>();
    InitHealthdConfig(config.get());
    return ::ndk::SharedRefBase::make<HealthImpl>("default", std::move(config));
}

// The call of a journal line ("DeviceHealth::update"), and its record's level.
std::string CallOf(const std::string& line) { return line.substr(0, line.find('(')); }
// Takes the text between "batteryLevel: ", which is 14 characters long, and the next comma:
// "batteryLevel: 50, " gives "50". A line without the field gives "?", which no expected level
// equals.
std::string LevelOf(const std::string& line) {
    const size_t at = line.find("batteryLevel: ");
    if (at == std::string::npos) return "?";
    return line.substr(at + 14, line.find(',', at) - at - 14);
}

// Sends one reading per case through getHealthInfo and compares the journal with the order of the
// five steps. The levels show where an edit takes effect and that later steps work on the edited
// record.
TEST(HealthImplTest, AReadingPassesTheFiveStepsInOrderAndKeepsTheirEdits) {
    healthd_testing::PowerSupplyTree tree;
    health_testing::AddBattery(&tree);
    platform::host::KlogCapture klog;
    auto impl = MakeImpl();

    const std::vector<std::string> calls{"DeviceHealth::update",
                                         "BatteryMetricsLogger::logBatteryProperties",
                                         "LowBatteryShutdownMetrics::logShutdownVoltage",
                                         "ChargerDetect::onlineUpdate", "Chargevane::update"};
    // A step's line shows the record as it came in, so an edit shows from the following step on.
    // Edited at step 4, the first four lines say 50 and the fifth 77. Edited at step 5, no line
    // shows it and only the returned record has 77.
    struct Case {
        const char* what;
        std::vector<PointerStep> steps;  // each sets the level to 77
        std::vector<std::string> levels_seen;
        int returned;
    } cases[] = {
        {"no edit", {}, {"50", "50", "50", "50", "50"}, 50},
        {"an edit at step 1",
         {PointerStep::kDeviceHealthUpdate},
         {"50", "77", "77", "77", "77"},
         77},
        {"an edit at step 4",
         {PointerStep::kChargerDetectOnlineUpdate},
         {"50", "50", "50", "50", "77"},
         77},
        {"an edit at step 5", {PointerStep::kChargevaneUpdate}, {"50", "50", "50", "50", "50"}, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Edits belong to the library and not to impl, so they outlast a case. Without this the
        // step 1 edit would still act in the step 4 case.
        ClearRecordEdits();
        for (PointerStep step : c.steps) {
            SetRecordEdit(step, [](HealthInfo* info) { info->batteryLevel = 77; });
        }
        // A new file for each case, made after impl, so the lines compared below come from this
        // one reading.
        Journal journal;
        HealthInfo info;
        ASSERT_TRUE(impl->getHealthInfo(&info).isOk());
        EXPECT_EQ(info.batteryLevel, c.returned);
        const std::vector<std::string> lines = journal.Lines();
        std::vector<std::string> seen_calls, seen_levels;
        for (const std::string& line : lines) {
            seen_calls.push_back(CallOf(line));
            seen_levels.push_back(LevelOf(line));
        }
        EXPECT_EQ(seen_calls, calls);
        EXPECT_EQ(seen_levels, c.levels_seen);
    }
    // Keeps the last case's edit out of tests that run later in this process.
    ClearRecordEdits();
}

// Follows the device's values from MakeDeviceHealthdConfig through the service into the record
// that the loop is given. The configuration is checked first by itself, then again in the loop's
// copy.
TEST(HealthImplTest, TheDevicesConfigurationReachesTheLoop) {
    transport::testing::ServiceManagerFixture manager;
    ASSERT_TRUE(manager.ok());
    healthd_testing::PowerSupplyTree tree;
    health_testing::AddBattery(&tree);
    platform::host::KlogCapture klog;

    // Must exist before the configuration is made, because making it calls the library twice and
    // both calls are checked.
    Journal journal;
    std::unique_ptr<healthd_config> config = MakeDeviceHealthdConfig();
    EXPECT_EQ(journal.Lines(), (std::vector<std::string>{"ChargerDetect::populateTcpmPsyName(\"\")",
                                                         "Chargevane::setWirelessNotSupported()"}));
    EXPECT_EQ(config->fastPollSeconds, 120);
    EXPECT_EQ(config->slowPollSeconds, -1);
    EXPECT_EQ(config->bootMinimumCapacity, 11);
    EXPECT_EQ(config->energyCounterReader, nullptr);
    EXPECT_EQ(config->keepScreenOnPredicate, nullptr);
    EXPECT_TRUE(config->batteryCapacityPath.isEmpty());

    // The loop starts on a record of its own defaults and ends at its first wait.
    struct Loop : HalHealthLoop {
        using HalHealthLoop::HalHealthLoop;
        using HalHealthLoop::SetEpollWaitForTesting;
        // Sees the record on both sides of the base Init: still at its defaults on entry, filled
        // in afterwards. This shows that the values come through Init and were not there
        // beforehand.
        void Init(struct healthd_config* c) override {
            healthd_config fresh;
            InitHealthdConfig(&fresh);
            EXPECT_EQ(c->fastPollSeconds, fresh.fastPollSeconds);
            HalHealthLoop::Init(c);
            // Copied after the base Init, so that it holds what Init wrote.
            copy = *c;
        }
        healthd_config copy{};
    };
    // The service takes the configuration over and config is null from here on, which is why its
    // fields are checked above.
    std::shared_ptr<HealthImpl> service = MakeHealthService(std::move(config));
    static Loop* loop = new Loop(service, service);  // never destroyed
    // Stands in for epoll_wait and fails at once, so StartLoop returns to the test instead of
    // waiting for events.
    loop->SetEpollWaitForTesting([](int, epoll_event*, int, int) {
        errno = EBADF;
        return -1;
    });
    EXPECT_EQ(loop->StartLoop(), 3);
    // The same three numbers as checked in the configuration above, now read from the loop's own
    // record.
    EXPECT_EQ(loop->copy.fastPollSeconds, 120);
    EXPECT_EQ(loop->copy.slowPollSeconds, -1);
    EXPECT_EQ(loop->copy.bootMinimumCapacity, 11);
    // What the battery monitor found travelled along.
    EXPECT_EQ(std::string(loop->copy.batteryCapacityPath.c_str()),
              tree.File("battery", "capacity"));
}

}  // namespace
}  // namespace aidl::android::hardware::health::implementation
