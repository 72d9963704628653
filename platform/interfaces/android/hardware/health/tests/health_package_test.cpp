// The package's decisions against a table written by hand: descriptors,
// version and hash, each method's code, no private-vendor flag, the oneway
// callback, the service-specific status, HealthInfo's defaults and the
// records' text form.

#include <aidl/android/hardware/health/BnHealthInfoCallback.h>
#include <aidl/android/hardware/health/IHealth.h>
#include <aidl/android/hardware/health/IHealthInfoCallback.h>
#include <android/binder_ibinder.h>
#include <gtest/gtest.h>

#include <cstdint>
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
    // operator[] inserts a null pointer for a new descriptor, and the reference lets the
    // definition below fill that same slot. Each descriptor therefore gets its class defined once
    // and reused by later calls.
    AIBinder_Class*& clazz = (*classes)[descriptor];
    // The null argument reaches the create callback, which returns it as the user data, so the
    // destroy callback has nothing to free.
    if (clazz != nullptr) return ::ndk::SpAIBinder(AIBinder_new(clazz, nullptr));
    clazz = AIBinder_Class_define(
        descriptor, [](void* args) { return args; }, [](void*) {},
        [](AIBinder*, transaction_code_t, const AParcel*, AParcel*) -> binder_status_t {
            // Success with nothing written to the reply: enough for a transaction to be recorded,
            // though a caller that expects a reply finds no status or result in it.
            return STATUS_OK;
        });
    return ::ndk::SpAIBinder(AIBinder_new(clazz, nullptr));
}

TEST(HealthPackageTest, DescriptorsVersionHashAndStatus) {
    EXPECT_STREQ(IHealth::descriptor, "android.hardware.health.IHealth");
    EXPECT_STREQ(IHealthInfoCallback::descriptor, "android.hardware.health.IHealthInfoCallback");
    EXPECT_STREQ(HealthInfo::descriptor, "android.hardware.health.HealthInfo");
    EXPECT_EQ(IHealth::version, 3);
    // Version and hash tell a peer which frozen form of the interface it is talking to, so they
    // belong together and must not drift apart.
    EXPECT_EQ(IHealth::hash, "a41f5130ecb59265d1380f313e5e281a968b5f2b");
    // Clients receive this as a number in a service-specific error, so its value is part of the
    // interface.
    EXPECT_EQ(IHealth::STATUS_UNKNOWN, 2);
}

TEST(HealthPackageTest, EveryCallHasItsCodeAndNoVendorFlag) {
    auto health = IHealth::fromBinder(ForeignBinder(IHealth::descriptor));
    ASSERT_NE(health, nullptr);
    // These only give the calls somewhere to write; their contents are never checked.
    int32_t i = 0;
    int64_t l = 0;
    BatteryStatus status;
    BatteryChargingPolicy policy;
    BatteryHealthData data;
    std::vector<StorageInfo> storage;
    std::vector<DiskStats> disks;
    HealthInfo info;
    std::string hash;
    // The methods are numbered from 1 to 15. A peer knows a method by its code alone, so
    // renumbering one would make old clients reach a different method. The two interface queries
    // count down from 16777215, far away from the codes that added methods would take.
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
        // A new recorder for each call keeps the earlier transactions out of `seen`.
        TransactionRecorder recorder;
        // The result is ignored on purpose, as the empty reply gives the proxy nothing to return.
        // What counts is that the call was sent, and that holds for the two calls with a null
        // callback as well.
        call();
        const auto seen = recorder.transactions();
        // This must stop the test on failure, because seen[0] is read next; the message names the
        // code that went wrong.
        ASSERT_EQ(seen.size(), 1u) << code;
        EXPECT_EQ(seen[0].code, code);
        // Zero means a call that waits for its reply, with neither the oneway nor the vendor bit
        // set.
        EXPECT_EQ(seen[0].flags, 0u) << code;
    }
}

TEST(HealthPackageTest, TheCallbackIsOnewayWithCodeOne) {
    auto callback = IHealthInfoCallback::fromBinder(ForeignBinder(IHealthInfoCallback::descriptor));
    ASSERT_NE(callback, nullptr);
    TransactionRecorder recorder;
    // A oneway call reads no reply, so it reports success here although the binder answers with
    // nothing.
    EXPECT_TRUE(callback->healthInfoChanged(HealthInfo{}).isOk());
    const auto seen = recorder.transactions();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].code, 1u);
    // Compared for equality and not as a bit test, so an extra flag beside FLAG_ONEWAY fails too.
    EXPECT_EQ(seen[0].flags, static_cast<binder_flags_t>(FLAG_ONEWAY));
}

TEST(HealthPackageTest, HealthInfoDefaultsAreAReadingBeforeAnyRead) {
    const HealthInfo info;
    EXPECT_EQ(info.batteryStatus, BatteryStatus::UNKNOWN);
    // Enums travel as their integer values, so the number is checked and not just the name.
    EXPECT_EQ(static_cast<int>(info.batteryStatus), 1);
    EXPECT_EQ(static_cast<int>(info.batteryHealth), 1);
    EXPECT_EQ(static_cast<int>(info.batteryCapacityLevel), -1);
    // -1 marks the time as unknown; 0 would read as a battery that is full now.
    EXPECT_EQ(info.batteryChargeTimeToFullNowSeconds, -1);
    // An absent record differs from one full of zeros: the text form prints it as null.
    EXPECT_FALSE(info.batteryHealthData.has_value());
    EXPECT_EQ(static_cast<int>(info.chargingState), 0);
    EXPECT_EQ(static_cast<int>(info.chargingPolicy), 0);
    // Unlike the -1 fields, this default is also a possible reading, an empty battery, so the
    // level alone doesn't show whether anything has been read.
    EXPECT_EQ(info.batteryLevel, 0);
    EXPECT_FALSE(info.chargerDockOnline);
    EXPECT_TRUE(info.batteryTechnology.empty());
}

TEST(HealthPackageTest, TextFormOfRecordsAndEnums) {
    // The whole string is compared, which fixes the order, the names and the spacing, and also the
    // forms for an empty list, an absent record and an empty string. A field added to HealthInfo
    // changes this text.
    EXPECT_EQ(HealthInfo().toString(),
              "HealthInfo{chargerAcOnline: false, chargerUsbOnline: false, "
              "chargerWirelessOnline: false, chargerDockOnline: false, "
              "maxChargingCurrentMicroamps: 0, maxChargingVoltageMicrovolts: 0, "
              "batteryStatus: UNKNOWN, batteryHealth: UNKNOWN, batteryPresent: false, "
              "batteryLevel: 0, batteryVoltageMillivolts: 0, batteryTemperatureTenthsCelsius: 0, "
              "batteryCurrentMicroamps: 0, batteryCycleCount: 0, batteryFullChargeUah: 0, "
              "batteryChargeCounterUah: 0, batteryTechnology: , "
              "batteryCurrentAverageMicroamps: 0, diskStats: [], storageInfos: [], "
              "batteryCapacityLevel: UNSUPPORTED, batteryChargeTimeToFullNowSeconds: -1, "
              "batteryFullChargeDesignCapacityUah: 0, batteryHealthData: null, "
              "chargingState: INVALID, chargingPolicy: INVALID}");

    HealthInfo info;
    info.chargerUsbOnline = true;
    info.batteryStatus = BatteryStatus::NOT_CHARGING;
    // A value without a name must print as its number, "batteryHealth: 9", and not be lost or
    // shown as UNKNOWN.
    info.batteryHealth = static_cast<BatteryHealth>(9);  // no enumerator
    info.batteryLevel = 60;
    info.batteryTemperatureTenthsCelsius = -45;
    info.batteryTechnology = "Li-ion";
    info.diskStats.resize(1);
    // Only the first and the last field are set, to different values, so fields printed in the
    // wrong order would show.
    info.diskStats[0].reads = 1;
    info.diskStats[0].ioInQueue = 11;
    // The second, default element shows the separator between list items and how an empty version
    // prints just before the brace.
    info.storageInfos = {StorageInfo{1, 2, 65535, "5.1"}, StorageInfo{}};
    info.batteryCapacityLevel = BatteryCapacityLevel::FULL;
    // The lowest 64-bit value has no positive counterpart, so printing it by negating first would
    // overflow.
    info.batteryChargeTimeToFullNowSeconds = INT64_MIN;
    // The optional needs a value before the next line reaches into it. The serial number inside
    // stays unset and prints as null.
    info.batteryHealthData = BatteryHealthData{};
    info.batteryHealthData->batteryStateOfHealth = 98;
    info.chargingPolicy = BatteryChargingPolicy::LONG_LIFE;
    const std::string text = info.toString();
    // Each part ends with its separator or closing brace, so a longer value can't match by
    // accident: "batteryLevel: 60, " is not found in "batteryLevel: 600, ".
    for (const char* part : {
             "chargerAcOnline: false, chargerUsbOnline: true, ",
             "batteryStatus: NOT_CHARGING, batteryHealth: 9, ",
             "batteryLevel: 60, ",
             "batteryTemperatureTenthsCelsius: -45, ",
             "batteryTechnology: Li-ion, ",
             "diskStats: [DiskStats{reads: 1, readMerges: 0, readSectors: 0, readTicks: 0, "
             "writes: 0, writeMerges: 0, writeSectors: 0, writeTicks: 0, ioInFlight: 0, "
             "ioTicks: 0, ioInQueue: 11}], ",
             "storageInfos: [StorageInfo{eol: 1, lifetimeA: 2, lifetimeB: 65535, version: 5.1}, "
             "StorageInfo{eol: 0, lifetimeA: 0, lifetimeB: 0, version: }], ",
             "batteryCapacityLevel: FULL, batteryChargeTimeToFullNowSeconds: "
             "-9223372036854775808, ",
             "batteryHealthData: BatteryHealthData{batteryManufacturingDateSeconds: 0, "
             "batteryFirstUsageSeconds: 0, batteryStateOfHealth: 98, batterySerialNumber: null, "
             "batteryPartStatus: 0}, ",
             "chargingState: INVALID, chargingPolicy: LONG_LIFE}",
         }) {
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }

    EXPECT_EQ(toString(BatteryHealth::CALIBRATION_REQUIRED), "CALIBRATION_REQUIRED");
    EXPECT_EQ(toString(BatteryCapacityLevel::UNSUPPORTED), "UNSUPPORTED");
    // The fallback number keeps its sign.
    EXPECT_EQ(toString(static_cast<BatteryChargingState>(-3)), "-3");
}

}  // namespace
}  // namespace aidl::android::hardware::health
