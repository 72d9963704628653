// Health in this process over a power-supply tree: every getter's status and
// output, the list queries, the health data, the keep-screen-on predicate and
// the log lines on the way.

#include "health-impl/Health.h"

#include <aidl/android/hardware/health/BnHealthInfoCallback.h>
#include <android/binder_interface_utils.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <utils/Errors.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "health-impl/testing/BatteryFixture.h"
#include "platform/host/klog_capture.h"
#include "platform/log/capture.h"

namespace aidl::android::hardware::health {
namespace {

using healthd_testing::PowerSupplyTree;
using ::ndk::ScopedAStatus;
using platform::log::LogCapture;

// `configure` runs after the defaults are filled in, so its values win, and before the config is
// moved into the service, after which the caller can no longer reach it. An empty function is
// skipped, since calling one would throw.
std::shared_ptr<Health> MakeHealth(std::function<void(healthd_config*)> configure = {}) {
    auto config = std::make_unique<healthd_config>();
    InitHealthdConfig(config.get());
    if (configure) configure(config.get());
    return ::ndk::SharedRefBase::make<Health>("default", std::move(config));
}

// One row of the table test. `fixture` may be null, which leaves the standard battery and the
// default configuration as they are.
struct Case {
    const char* what;
    // Changes the tree and the configuration before the service is made.
    std::function<void(PowerSupplyTree*, healthd_config*)> fixture;
    // The call; its output as text.
    std::function<ScopedAStatus(Health*, std::string*)> call;
    binder_exception_t exception;
    // Nonzero just in the row that expects EX_SERVICE_SPECIFIC; the other rows expect 0.
    int32_t service_specific;
    // Differs from STATUS_OK just in the row that expects EX_TRANSACTION_FAILED, where it carries
    // the transport error.
    binder_status_t status;
    // Compared only when `exception` is EX_SERVICE_SPECIFIC; in other rows its value has no
    // effect.
    std::string message;
    std::string output;
    // (priority, text) lines expected among the log lines.
    std::vector<std::pair<int, std::string>> logs;
};

// The cast lets one helper print integers, sizes and scoped enums, which std::to_string does not
// accept by themselves.
template <typename T>
std::string Text(T value) {
    return std::to_string(static_cast<int64_t>(value));
}

// Priority and whole text must both match one entry. Other lines in the log do not disturb the
// result.
bool Logged(const LogCapture& log, int priority, const std::string& text) {
    for (const platform::log::Entry& e : log.Entries()) {
        if (e.priority == priority && e.text == text) return true;
    }
    return false;
}

// A getter's call: the output starts at `initial`, and its text is the output.
template <typename T>
std::function<ScopedAStatus(Health*, std::string*)> Get(ScopedAStatus (Health::*getter)(T*),
                                                        T initial) {
    // Both values are captured by copy because the returned function outlives this call.
    return [getter, initial](Health* h, std::string* out) {
        // Rows choose an initial value that differs from the expected output, so a getter that
        // wrote nothing would be caught: 77 must turn into "0" even where the call fails.
        T v = initial;
        ScopedAStatus s = (h->*getter)(&v);
        *out = Text(v);
        return s;
    };
}

// BAD_VALUE is -22. The table shows the two ways a property error comes out: -2 (NAME_NOT_FOUND)
// becomes EX_UNSUPPORTED_OPERATION, while -22 becomes a service-specific STATUS_UNKNOWN with the
// error's text as its message.
int EnergyBadValue(int64_t*) { return ::android::BAD_VALUE; }

TEST(HealthTest, MethodsAnswerByTheirFixture) {
    // Both texts are taken from the library, so the expected messages follow its wording rather
    // than a copy of it.
    const std::string kBadValue = ::android::statusToString(::android::BAD_VALUE);
    const std::string kNotFound = ::android::statusToString(::android::NAME_NOT_FOUND);
    const Case cases[] = {
        {"current average without current_avg",
         nullptr,
         Get<int32_t>(&Health::getCurrentAverageMicroamps, 77),
         EX_UNSUPPORTED_OPERATION,
         0,
         STATUS_OK,
         "",
         "0",
         {{ANDROID_LOG_DEBUG, "getProperty(3) fails: (-2) " + kNotFound}}},
        {"current average with current_avg",
         [](PowerSupplyTree* t, healthd_config*) { t->Write("battery", "current_avg", "-1234\n"); },
         Get<int32_t>(&Health::getCurrentAverageMicroamps, 77),
         EX_NONE,
         0,
         STATUS_OK,
         "",
         "-1234",
         {}},
        {"capacity, current now and charge counter",
         nullptr,
         [](Health* h, std::string* out) {
             int32_t capacity = 0, now = 0, counter = 0;
             // Each later getter is asked only while the status is still ok, so the first failure
             // is the one returned and the values after it stay 0.
             auto s = h->getCapacity(&capacity);
             if (s.isOk()) s = h->getCurrentNowMicroamps(&now);
             if (s.isOk()) s = h->getChargeCounterUah(&counter);
             *out = Text(capacity) + " " + Text(now) + " " + Text(counter);
             return s;
         },
         EX_NONE,
         0,
         STATUS_OK,
         "",
         "50 -100000 1000000",
         {}},
        {"energy counter without a reader",
         nullptr,
         Get<int64_t>(&Health::getEnergyCounterNwh, 77),
         EX_UNSUPPORTED_OPERATION,
         0,
         STATUS_OK,
         "",
         "0",
         {{ANDROID_LOG_DEBUG, "getProperty(5) fails: (-2) " + kNotFound}}},
        {"energy counter from a reader answering -22",
         [](PowerSupplyTree*, healthd_config* c) { c->energyCounterReader = EnergyBadValue; },
         Get<int64_t>(&Health::getEnergyCounterNwh, 77),
         EX_SERVICE_SPECIFIC,
         IHealth::STATUS_UNKNOWN,
         STATUS_OK,
         kBadValue,
         "0",
         {{ANDROID_LOG_DEBUG, "getProperty(5) fails: (-22) " + kBadValue}}},
        {"charge status without a status file",
         [](PowerSupplyTree* t, healthd_config*) { unlink(t->File("battery", "status").c_str()); },
         Get<BatteryStatus>(&Health::getChargeStatus, BatteryStatus::FULL),
         EX_NONE,
         0,
         STATUS_OK,
         "",
         "1",
         {}},
        {"charge status from the file",
         nullptr,
         Get<BatteryStatus>(&Health::getChargeStatus, BatteryStatus::FULL),
         EX_NONE,
         0,
         STATUS_OK,
         "",
         "3",
         {}},
        {"charging policy without a file",
         nullptr,
         Get<BatteryChargingPolicy>(&Health::getChargingPolicy, BatteryChargingPolicy::ADAPTIVE),
         EX_NONE,
         0,
         STATUS_OK,
         "",
         "1",
         {}},
        {"set charging policy without a file",
         nullptr,
         [](Health* h, std::string*) {
             // The output string is not touched, so the row expects it empty.
             return h->setChargingPolicy(BatteryChargingPolicy::LONG_LIFE);
         },
         EX_UNSUPPORTED_OPERATION,
         0,
         STATUS_OK,
         "",
         "",
         {}},
        {"set charging policy on a file that cannot be written",
         [](PowerSupplyTree* t, healthd_config*) {
             // Readable, and unwritable even for root.
             ASSERT_EQ(symlink("/proc/version", t->File("battery", "charging_policy").c_str()), 0);
         },
         [](Health* h, std::string*) {
             // Here the file exists but the write fails, and the answer is a transaction error
             // instead of the unsupported operation given when there is no file.
             return h->setChargingPolicy(BatteryChargingPolicy::LONG_LIFE);
         },
         EX_TRANSACTION_FAILED,
         0,
         STATUS_INVALID_OPERATION,
         "",
         "",
         {}},
        {"set charging policy on a writable file",
         [](PowerSupplyTree* t, healthd_config*) { t->Write("battery", "charging_policy", "1\n"); },
         [](Health* h, std::string* out) {
             auto s = h->setChargingPolicy(BatteryChargingPolicy::LONG_LIFE);
             // Starting at INVALID means the "2" in the output has to come from reading the policy
             // back; the file held 1 before the set.
             BatteryChargingPolicy v = BatteryChargingPolicy::INVALID;
             if (s.isOk()) s = h->getChargingPolicy(&v);
             *out = Text(v);
             return s;
         },
         EX_NONE,
         0,
         STATUS_OK,
         "",
         "2",
         {}},
        {"storage info",
         nullptr,
         [](Health* h, std::string* out) {
             // The list starts with one element and the expected output is "1": a refused query
             // leaves the caller's list alone. Compare the health info row, where the lists are
             // emptied.
             std::vector<StorageInfo> v(1);
             auto s = h->getStorageInfo(&v);
             *out = Text(v.size());
             return s;
         },
         EX_UNSUPPORTED_OPERATION,
         0,
         STATUS_OK,
         "",
         "1",
         {}},
        {"disk stats",
         nullptr,
         [](Health* h, std::string* out) {
             std::vector<DiskStats> v(1);
             auto s = h->getDiskStats(&v);
             *out = Text(v.size());
             return s;
         },
         EX_UNSUPPORTED_OPERATION,
         0,
         STATUS_OK,
         "",
         "1",
         {}},
        {"health info with neither list",
         nullptr,
         [](Health* h, std::string* out) {
             HealthInfo v;
             // Both lists start filled, with different sizes, and must come back empty. The
             // unsupported queries are only logged at debug level and do not fail the whole call,
             // so the battery level still arrives.
             v.storageInfos.resize(2);
             v.diskStats.resize(3);
             auto s = h->getHealthInfo(&v);
             *out = Text(v.batteryLevel) + " " + Text(v.storageInfos.size()) + " " +
                    Text(v.diskStats.size());
             return s;
         },
         EX_NONE,
         0,
         STATUS_OK,
         "",
         "50 0 0",
         {{ANDROID_LOG_DEBUG,
           "getHealthInfo: getStorageInfo fails with service-specific error, clearing: " +
               ScopedAStatus::fromExceptionCode(EX_UNSUPPORTED_OPERATION).getDescription()},
          {ANDROID_LOG_DEBUG,
           "getHealthInfo: getDiskStats fails with service-specific error, clearing: " +
               ScopedAStatus::fromExceptionCode(EX_UNSUPPORTED_OPERATION).getDescription()}}},
        {"battery health data without any file",
         nullptr,
         [](Health* h, std::string* out) {
             // Every field gets a stale value first. The expected "0 0 0 null 0" then proves that
             // missing files reset the fields instead of leaving 9 or "old" behind, and that the
             // call still succeeds.
             BatteryHealthData v;
             v.batteryManufacturingDateSeconds = v.batteryFirstUsageSeconds =
                 v.batteryStateOfHealth = 9;
             v.batterySerialNumber = "old";
             v.batteryPartStatus = 9;
             auto s = h->getBatteryHealthData(&v);
             *out = Text(v.batteryManufacturingDateSeconds) + " " +
                    Text(v.batteryFirstUsageSeconds) + " " + Text(v.batteryStateOfHealth) + " " +
                    (v.batterySerialNumber ? *v.batterySerialNumber : "null") + " " +
                    Text(v.batteryPartStatus);
             return s;
         },
         EX_NONE,
         0,
         STATUS_OK,
         "",
         "0 0 0 null 0",
         {}},
        {"battery health data from its files",
         [](PowerSupplyTree* t, healthd_config*) {
             // Three different numbers, so that a mix-up between the files and the fields would
             // show in the output.
             t->Write("battery", "manufacturing_date", "1600000000\n");
             t->Write("battery", "first_usage_date", "1700000000\n");
             t->Write("battery", "state_of_health", "93\n");
         },
         [](Health* h, std::string* out) {
             BatteryHealthData v;
             auto s = h->getBatteryHealthData(&v);
             *out = Text(v.batteryManufacturingDateSeconds) + " " +
                    Text(v.batteryFirstUsageSeconds) + " " + Text(v.batteryStateOfHealth);
             return s;
         },
         EX_NONE,
         0,
         STATUS_OK,
         "",
         "1600000000 1700000000 93",
         {}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the service, as the tree is, so both outlive it: locals are destroyed in
        // reverse order, and the service reads the tree's files.
        platform::host::KlogCapture klog;
        PowerSupplyTree tree;
        health_testing::AddBattery(&tree);
        // MakeHealth calls this after AddBattery has filled the tree, so a fixture can overwrite,
        // add or unlink the battery's files before the service is constructed.
        auto configure = [&](healthd_config* config) {
            if (c.fixture) c.fixture(&tree, config);
        };
        std::shared_ptr<Health> health = MakeHealth(configure);
        // Started only after the service is made, so that lines logged during construction cannot
        // satisfy a row's expected logs.
        LogCapture log(LogCapture::Echo::kSilent);
        std::string output;
        ScopedAStatus status = c.call(health.get(), &output);
        EXPECT_EQ(status.getExceptionCode(), c.exception) << status.getDescription();
        EXPECT_EQ(status.getServiceSpecificError(), c.service_specific);
        EXPECT_EQ(status.getStatus(), c.status);
        if (c.exception == EX_SERVICE_SPECIFIC) {
            EXPECT_EQ(status.getMessage(), c.message);
        }
        EXPECT_EQ(output, c.output);
        // Only the listed lines are required. Extra lines pass, and a row with an empty list
        // checks nothing about the log.
        for (const auto& [priority, text] : c.logs) {
            EXPECT_TRUE(Logged(log, priority, text)) << text;
        }
    }
}

// The predicate's view of the reading, kept for the test.
::android::BatteryProperties gSeen;
// The predicate below captures nothing and hands its results to the test through these globals.
int gAsked = 0;

TEST(HealthTest, KeepScreenOnAsksThePredicateWithTheReading) {
    PowerSupplyTree tree;
    health_testing::AddBattery(&tree);
    // The USB supply is set up before any service is made, so that both services in this test
    // start from the same tree.
    tree.Write("usb", "online", "1\n");
    tree.Write("usb", "current_max", "500000\n");
    tree.Write("usb", "voltage_max", "5000000\n");
    platform::host::KlogCapture klog;

    // With no predicate in the configuration the answer is nullopt, which is distinct from a plain
    // false.
    EXPECT_EQ(MakeHealth()->ShouldKeepScreenOn(), std::nullopt);

    // Reset here so that the count covers this run alone if the test is repeated in one process.
    gAsked = 0;
    auto health = MakeHealth([](healthd_config* c) {
        c->keepScreenOnPredicate = [](::android::BatteryProperties* props) {
            // The whole structure is copied, since the pointer is the caller's and need not stay
            // valid after the predicate returns.
            gSeen = *props;
            ++gAsked;
            return true;
        };
    });
    EXPECT_EQ(health->ShouldKeepScreenOn(), std::optional<bool>(true));
    EXPECT_EQ(gAsked, 1);
    const ::android::BatteryProperties& p = gSeen;
    // The fields go into one vector, flags as 0 or 1, so a single comparison prints the full
    // reading on failure. The USB values 500000 and 5000000 arrive as written in the files, and
    // status 3 is the same number the charge status row expects.
    EXPECT_EQ(std::vector<int>({p.chargerAcOnline, p.chargerUsbOnline, p.chargerWirelessOnline,
                                p.chargerDockOnline, p.maxChargingCurrent, p.maxChargingVoltage,
                                p.batteryStatus, p.batteryHealth, p.batteryPresent, p.batteryLevel,
                                p.batteryVoltage, p.batteryTemperature, p.batteryCurrent,
                                p.batteryCycleCount, p.batteryFullCharge, p.batteryChargeCounter}),
              std::vector<int>({0, 1, 0, 0, 500000, 5000000, 3, 2, 1, 50, 3800, 250, -100000, 7,
                                2000000, 1000000}));
    EXPECT_STREQ(p.batteryTechnology.c_str(), "Li-ion");
}

// What matters is that its binder lives in the calling process; binder death links are for remote
// objects, so linking to this one fails.
class LocalCallback : public BnHealthInfoCallback {
  public:
    ScopedAStatus healthInfoChanged(const HealthInfo&) override { return ScopedAStatus::ok(); }
};

TEST(HealthTest, ACallbackOfThisProcessCannotBeLinkedAndIsNotKept) {
    PowerSupplyTree tree;
    health_testing::AddBattery(&tree);
    platform::host::KlogCapture klog;
    auto health = MakeHealth();
    LogCapture log(LogCapture::Echo::kSilent);
    ScopedAStatus status = health->registerCallback(::ndk::SharedRefBase::make<LocalCallback>());
    EXPECT_EQ(status.getExceptionCode(), EX_TRANSACTION_FAILED);
    EXPECT_EQ(status.getStatus(), STATUS_INVALID_OPERATION);
    EXPECT_EQ(health->CallbackCountForTesting(), 0u);
    // -38 is the value of STATUS_INVALID_OPERATION, the same error the returned status carries.
    // The count of 0 above shows that a callback whose link fails is not kept.
    EXPECT_TRUE(log.ContainsText("MakeCannot link to death: -38"));

    // Null is answered with its own exception by both methods, while a valid callback that was
    // never registered gets EX_ILLEGAL_ARGUMENT from unregistering.
    EXPECT_EQ(health->registerCallback(nullptr).getExceptionCode(), EX_NULL_POINTER);
    EXPECT_EQ(health->unregisterCallback(nullptr).getExceptionCode(), EX_NULL_POINTER);
    EXPECT_EQ(
        health->unregisterCallback(::ndk::SharedRefBase::make<LocalCallback>()).getExceptionCode(),
        EX_ILLEGAL_ARGUMENT);
}

}  // namespace
}  // namespace aidl::android::hardware::health
