// Health served in this process around its loop, as the program serves it,
// with clients in processes of their own: registration and its first
// reading, unregistration, updates reaching every client, a client killed,
// a callback of this process, and the dump.

#include <aidl/android/hardware/health/BnHealthInfoCallback.h>
#include <android/binder_manager.h>
#include <gtest/gtest.h>
#include <servicemanager/testing/ServiceManagerSuite.h>
#include <signal.h>

#include <memory>
#include <string>

#include "health-impl/Health.h"
#include "health-impl/testing/BatteryFixture.h"
#include "health-impl/testing/ClientProcess.h"
#include "health-impl/testing/ServedHealth.h"
#include "platform/host/klog_capture.h"
#include "platform/log/capture.h"

namespace aidl::android::hardware::health {
namespace {

using health_testing::ClientProcess;
using health_testing::ServedHealth;
using healthd_testing::PowerSupplyTree;
using transport::testing::eventually;

// One private manager, one fixture and one service for the whole program (the
// socket directory is read once per process, and the service lives as long as
// its process).
class HealthProcessTest : public transport::testing::ServiceManagerSuite<0> {
  protected:
    static void SetUpTestSuite() {
        ServiceManagerSuite::SetUpTestSuite();
        klog() = new platform::host::KlogCapture();
        tree() = new PowerSupplyTree();
        health_testing::AddBattery(tree());
        auto config = std::make_unique<healthd_config>();
        InitHealthdConfig(config.get());
        config->fastPollSeconds = 120;
        config->slowPollSeconds = -1;
        served() =
            new ServedHealth(::ndk::SharedRefBase::make<Health>("default", std::move(config)));
    }
    static void TearDownTestSuite() {
        EXPECT_EQ(served()->Stop(), 3);
        ServiceManagerSuite::TearDownTestSuite();
    }
    void SetUp() override {
        ServiceManagerSuite::SetUp();
        tree()->Write("battery", "capacity", "50\n");
    }
    void TearDown() override {
        // Clients of one test are gone before the next one starts.
        EXPECT_TRUE(eventually([] { return health()->CallbackCountForTesting() == 0; }));
    }

    static Health* health() { return served()->health().get(); }
    static PowerSupplyTree*& tree() {
        static PowerSupplyTree* t = nullptr;
        return t;
    }
    static ServedHealth*& served() {
        static ServedHealth* s = nullptr;
        return s;
    }
    static platform::host::KlogCapture*& klog() {
        static platform::host::KlogCapture* k = nullptr;
        return k;
    }
};

TEST_F(HealthProcessTest, RegisteringDeliversTheCurrentReadingAtOnce) {
    ClientProcess client;
    EXPECT_EQ(client.Ask("register"), "register 0 0");
    EXPECT_EQ(client.Take("info"), "info 50");
    // Nothing else came with it: a round trip later there is still only one.
    EXPECT_EQ(client.Ask("capacity"), "capacity 0 50");
    EXPECT_TRUE(client.TakeAll("info").empty());
    EXPECT_EQ(health()->CallbackCountForTesting(), 1u);
}

TEST_F(HealthProcessTest, OneUnregisterRemovesEveryEntryOfTheClient) {
    ClientProcess client;
    EXPECT_EQ(client.Ask("register"), "register 0 0");
    EXPECT_EQ(client.Ask("register"), "register 0 0");
    EXPECT_EQ(health()->CallbackCountForTesting(), 2u);
    EXPECT_EQ(client.Ask("unregister"), "unregister 0 0");
    EXPECT_EQ(health()->CallbackCountForTesting(), 0u);
    EXPECT_EQ(client.Ask("unregister"), "unregister " + std::to_string(EX_ILLEGAL_ARGUMENT) + " 0");
    EXPECT_EQ(client.Ask("register-null"),
              "register-null " + std::to_string(EX_NULL_POINTER) + " 0");
    EXPECT_EQ(health()->CallbackCountForTesting(), 0u);
}

TEST_F(HealthProcessTest, AnUpdateReachesEveryClientWithTheNewReading) {
    ClientProcess first, second;
    EXPECT_EQ(first.Ask("register"), "register 0 0");
    EXPECT_EQ(second.Ask("register"), "register 0 0");
    EXPECT_EQ(first.Take("info"), "info 50");
    EXPECT_EQ(second.Take("info"), "info 50");

    tree()->Write("battery", "capacity", "60\n");
    EXPECT_EQ(first.Ask("update"), "update 0 0");
    EXPECT_EQ(first.Take("info"), "info 60");
    EXPECT_EQ(second.Take("info"), "info 60");
    EXPECT_TRUE(eventually(
        [] { return klog()->Joined().find("<4>healthd: battery l=60 ") != std::string::npos; }));
}

TEST_F(HealthProcessTest, APowerSupplyUeventTellsEveryClientTwice) {
    ClientProcess client;
    EXPECT_EQ(client.Ask("register"), "register 0 0");
    EXPECT_EQ(client.Take("info"), "info 50");
    tree()->Write("battery", "capacity", "62\n");
    // The loop's update() tells the clients, and so does its callback.
    ASSERT_TRUE(served()->SendUevent(std::string("change@/battery\0SUBSYSTEM=power_supply\0", 39)));
    EXPECT_EQ(client.Take("info"), "info 62");
    EXPECT_EQ(client.Take("info"), "info 62");
    EXPECT_EQ(client.Ask("capacity"), "capacity 0 62");
    EXPECT_TRUE(client.TakeAll("info").empty());
}

TEST_F(HealthProcessTest, AKilledClientLeavesTheMapAndIsToldNothingMore) {
    platform::log::LogCapture log(platform::log::LogCapture::Echo::kSilent);
    ClientProcess victim, survivor;
    EXPECT_EQ(victim.Ask("register"), "register 0 0");
    EXPECT_EQ(victim.Ask("register"), "register 0 0");
    EXPECT_EQ(survivor.Ask("register"), "register 0 0");
    EXPECT_EQ(health()->CallbackCountForTesting(), 3u);

    victim.Stop(SIGKILL);
    EXPECT_TRUE(eventually([] { return health()->CallbackCountForTesting() == 1; }));
    // The dead client's links are gone with it: unlinking them is not worth a line.
    EXPECT_FALSE(log.ContainsText("Cannot unlink to death"));

    // Its registration's reading is oneway and may still be on its way: wait for it.
    EXPECT_EQ(survivor.Take("info"), "info 50");
    tree()->Write("battery", "capacity", "61\n");
    EXPECT_EQ(survivor.Ask("update"), "update 0 0");
    EXPECT_EQ(survivor.Take("info"), "info 61");
    EXPECT_FALSE(log.ContainsText("Cannot call healthInfoChanged"));
}

class LocalCallback : public BnHealthInfoCallback {
  public:
    ::ndk::ScopedAStatus healthInfoChanged(const HealthInfo&) override {
        return ::ndk::ScopedAStatus::ok();
    }
};

TEST_F(HealthProcessTest, ACallbackOfTheServiceProcessIsRefused) {
    std::shared_ptr<IHealth> service = IHealth::fromBinder(
        ::ndk::SpAIBinder(AServiceManager_checkService("android.hardware.health.IHealth/default")));
    ASSERT_NE(service, nullptr);
    auto status = service->registerCallback(::ndk::SharedRefBase::make<LocalCallback>());
    EXPECT_EQ(status.getExceptionCode(), EX_TRANSACTION_FAILED);
    EXPECT_EQ(status.getStatus(), STATUS_INVALID_OPERATION);
    EXPECT_EQ(health()->CallbackCountForTesting(), 0u);
}

TEST_F(HealthProcessTest, DumpWritesTheMonitorsStateAndTheReading) {
    ClientProcess client;
    // The monitor's part shows its last reading; the reading after it is fresh.
    EXPECT_EQ(client.Ask("update"), "update 0 0");
    tree()->Write("battery", "capacity", "52\n");
    const std::string line = client.Ask("dump");
    ASSERT_EQ(line.rfind("dump ", 0), 0u) << line;
    const std::string text = client.TakeBytes(std::stoul(line.substr(5)));
    EXPECT_EQ(text,
              "ac: 0 usb: 0 wireless: 0 dock: 0 current_max: 0 voltage_max: 0\n"
              "status: 3 health: 2 present: 1\n"
              "level: 50 voltage: 3800 temp: 250\n"
              "current now: -100000\n"
              "charge counter: 1000000\n"
              "current now: -100000\n"
              "cycle count: 7\n"
              "Full charge: 2000000\n"
              "\n"
              "getHealthInfo -> HealthInfo{chargerAcOnline: false, chargerUsbOnline: false, "
              "chargerWirelessOnline: false, chargerDockOnline: false, "
              "maxChargingCurrentMicroamps: 0, maxChargingVoltageMicrovolts: 0, "
              "batteryStatus: DISCHARGING, batteryHealth: GOOD, batteryPresent: true, "
              "batteryLevel: 52, batteryVoltageMillivolts: 3800, "
              "batteryTemperatureTenthsCelsius: 250, batteryCurrentMicroamps: -100000, "
              "batteryCycleCount: 7, batteryFullChargeUah: 2000000, "
              "batteryChargeCounterUah: 1000000, batteryTechnology: Li-ion, "
              "batteryCurrentAverageMicroamps: 0, diskStats: [], storageInfos: [], "
              "batteryCapacityLevel: UNSUPPORTED, batteryChargeTimeToFullNowSeconds: -1, "
              "batteryFullChargeDesignCapacityUah: 0, batteryHealthData: null, "
              "chargingState: INVALID, chargingPolicy: INVALID}\n");
}

}  // namespace
}  // namespace aidl::android::hardware::health
