// The package's decisions against a table written by hand: descriptors,
// version and hash, each method's code, no private-vendor flag, the oneway
// callback, the service-specific status, and HealthInfo's defaults.

#include <aidl/android/hardware/health/BnHealthInfoCallback.h>
#include <aidl/android/hardware/health/IHealth.h>
#include <aidl/android/hardware/health/IHealthInfoCallback.h>
#include <android/binder_ibinder.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "binder_ndk/testing/TransactionRecorder.h"

namespace aidl::android::hardware::health {
namespace {

using binder_ndk::testing::TransactionRecorder;

// A binder of a foreign class under `descriptor`: fromBinder makes a proxy
// over it; it answers every call with an empty reply.
::ndk::SpAIBinder ForeignBinder(const char* descriptor) {
    // Classes live until the process ends, and so does their table.
    static auto* classes = new std::map<std::string, AIBinder_Class*>;
    AIBinder_Class*& clazz = (*classes)[descriptor];
    if (clazz != nullptr) return ::ndk::SpAIBinder(AIBinder_new(clazz, nullptr));
    clazz = AIBinder_Class_define(
        descriptor, [](void* args) { return args; }, [](void*) {},
        [](AIBinder*, transaction_code_t, const AParcel*, AParcel*) -> binder_status_t {
            return STATUS_OK;
        });
    return ::ndk::SpAIBinder(AIBinder_new(clazz, nullptr));
}

TEST(HealthPackageTest, DescriptorsVersionHashAndStatus) {
    EXPECT_STREQ(IHealth::descriptor, "android.hardware.health.IHealth");
    EXPECT_STREQ(IHealthInfoCallback::descriptor, "android.hardware.health.IHealthInfoCallback");
    EXPECT_STREQ(HealthInfo::descriptor, "android.hardware.health.HealthInfo");
    EXPECT_EQ(IHealth::version, 3);
    EXPECT_EQ(IHealth::hash, "a41f5130ecb59265d1380f313e5e281a968b5f2b");
    EXPECT_EQ(IHealth::STATUS_UNKNOWN, 2);
}

TEST(HealthPackageTest, EveryCallHasItsCodeAndNoVendorFlag) {
    auto health = IHealth::fromBinder(ForeignBinder(IHealth::descriptor));
    ASSERT_NE(health, nullptr);
    int32_t i = 0;
    int64_t l = 0;
    BatteryStatus status;
    BatteryChargingPolicy policy;
    BatteryHealthData data;
    std::vector<StorageInfo> storage;
    std::vector<DiskStats> disks;
    HealthInfo info;
    std::string hash;
    const std::vector<std::pair<transaction_code_t, std::function<void()>>> calls = {
        {1, [&] { health->getChargeCounterUah(&i); }},
        {2, [&] { health->getCurrentNowMicroamps(&i); }},
        {3, [&] { health->getCurrentAverageMicroamps(&i); }},
        {4, [&] { health->getCapacity(&i); }},
        {5, [&] { health->getEnergyCounterNwh(&l); }},
        {6, [&] { health->getChargeStatus(&status); }},
        {7, [&] { health->getChargingPolicy(&policy); }},
        {8, [&] { health->setChargingPolicy(BatteryChargingPolicy::ADAPTIVE); }},
        {9, [&] { health->getBatteryHealthData(&data); }},
        {10, [&] { health->getStorageInfo(&storage); }},
        {11, [&] { health->getDiskStats(&disks); }},
        {12, [&] { health->getHealthInfo(&info); }},
        {13, [&] { health->update(); }},
        {14, [&] { health->registerCallback(nullptr); }},
        {15, [&] { health->unregisterCallback(nullptr); }},
        {16777215, [&] { health->getInterfaceVersion(&i); }},
        {16777214, [&] { health->getInterfaceHash(&hash); }},
    };
    for (const auto& [code, call] : calls) {
        TransactionRecorder recorder;
        call();
        const auto seen = recorder.transactions();
        ASSERT_EQ(seen.size(), 1u) << code;
        EXPECT_EQ(seen[0].code, code);
        EXPECT_EQ(seen[0].flags, 0u) << code;
    }
}

TEST(HealthPackageTest, TheCallbackIsOnewayWithCodeOne) {
    auto callback = IHealthInfoCallback::fromBinder(ForeignBinder(IHealthInfoCallback::descriptor));
    ASSERT_NE(callback, nullptr);
    TransactionRecorder recorder;
    EXPECT_TRUE(callback->healthInfoChanged(HealthInfo{}).isOk());
    const auto seen = recorder.transactions();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].code, 1u);
    EXPECT_EQ(seen[0].flags, static_cast<binder_flags_t>(FLAG_ONEWAY));
}

TEST(HealthPackageTest, HealthInfoDefaultsAreAReadingBeforeAnyRead) {
    const HealthInfo info;
    EXPECT_EQ(info.batteryStatus, BatteryStatus::UNKNOWN);
    EXPECT_EQ(static_cast<int>(info.batteryStatus), 1);
    EXPECT_EQ(static_cast<int>(info.batteryHealth), 1);
    EXPECT_EQ(static_cast<int>(info.batteryCapacityLevel), -1);
    EXPECT_EQ(info.batteryChargeTimeToFullNowSeconds, -1);
    EXPECT_FALSE(info.batteryHealthData.has_value());
    EXPECT_EQ(static_cast<int>(info.chargingState), 0);
    EXPECT_EQ(static_cast<int>(info.chargingPolicy), 0);
    EXPECT_EQ(info.batteryLevel, 0);
    EXPECT_FALSE(info.chargerDockOnline);
    EXPECT_TRUE(info.batteryTechnology.empty());
}

}  // namespace
}  // namespace aidl::android::hardware::health
