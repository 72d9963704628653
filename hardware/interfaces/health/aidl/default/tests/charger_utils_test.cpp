// The charger tied to the health interface service: what its view of the
// service answers once the loop is gone, and the loop callback's wait.

#include <android-base/properties.h>
#include <cutils/klog.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "health-impl/ChargerUtils.h"
#include "health-impl/testing/BatteryFixture.h"
#include "platform/host/klog_capture.h"
#include "platform/host/properties.h"
#include "platform/host/virtual_clock.h"

namespace aidl::android::hardware::health::charger {
namespace {

using healthd_testing::PowerSupplyTree;

// The service with a chosen wish for the loop's wait, counting its start-ups.
class WaitingHealth : public Health {
  public:
    explicit WaitingHealth(std::unique_ptr<healthd_config> config)
        : Health("default", std::move(config)) {}
    int OnPrepareToWait() override { return wait; }
    void OnInit(HalHealthLoop* loop, struct healthd_config* config) override {
        ++inits;
        Health::OnInit(loop, config);
    }
    int wait = -1;
    int inits = 0;
};

std::shared_ptr<WaitingHealth> MakeService() {
    auto config = std::make_unique<healthd_config>();
    InitHealthdConfig(config.get());
    return ::ndk::SharedRefBase::make<WaitingHealth>(std::move(config));
}

class ChargerUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        unsetenv("WV_PROPERTY_FILE");
        platform::host::ResetPropertiesForTesting();
        health_testing::AddBattery(&tree_);
    }
    void TearDown() override { platform::host::ResetPropertiesForTesting(); }

    PowerSupplyTree tree_;
    platform::host::KlogCapture klog_;
};

TEST_F(ChargerUtilsTest, WithTheLoopGoneNothingReachesIt) {
    std::shared_ptr<WaitingHealth> service = MakeService();
    ChargerCallback callback(service);
    EXPECT_FALSE(callback.ChargerIsOnline());
    EXPECT_EQ(callback.ChargerRegisterEvent(0, [](auto*, uint32_t) {},
                                            ::android::hardware::health::HealthLoop::EVENT_NO_WAKEUP_FD),
              -1);
    healthd_config config;
    InitHealthdConfig(&config);
    callback.ChargerInitConfig(&config);
    EXPECT_EQ(service->inits, 0);
    EXPECT_FALSE(callback.ChargerEnableSuspend());
    // No keep-screen-on predicate: no answer.
    EXPECT_EQ(callback.ChargerShouldKeepScreenOn(), std::nullopt);
}

TEST_F(ChargerUtilsTest, TheEarlierWishOfServiceAndCharger) {
    struct Case {
        int service;  // the service's wish
        int charger;  // the charger's: -1, or the power-off delay after unplugging
        int expected;
    };
    const Case cases[] = {
            {-1, 500, 500}, {1000, 500, 500}, {500, 1000, 500}, {500, -1, 500}, {-1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.service) + ", " + std::to_string(c.charger));
        platform::host::ResetPropertiesForTesting();
        platform::host::VirtualClock clock;
        std::shared_ptr<WaitingHealth> service = MakeService();
        service->wait = c.service;
        auto charger_callback = std::make_shared<ChargerCallback>(service);
        LoopCallback loop_callback(service, charger_callback.get());
        healthd_config config;
        InitHealthdConfig(&config);
        loop_callback.OnInit(nullptr, &config);
        if (c.charger >= 0) {
            // Without the loop no charger is online: the power-off is the
            // charger's only deadline (no display here, so no frame is due).
            ::android::base::SetProperty("ro.product.charger.unplugged_shutdown_time",
                                         std::to_string(c.charger));
            HealthInfo info;
            info.batteryLevel = 50;
            info.batteryStatus = BatteryStatus::DISCHARGING;
            loop_callback.OnHealthInfoChanged(info);
            loop_callback.OnHeartbeat();
        }
        EXPECT_EQ(loop_callback.OnPrepareToWait(), c.expected);
        EXPECT_EQ(service->inits, 0);
    }
}

}  // namespace
}  // namespace aidl::android::hardware::health::charger
