// The HIDL-to-AIDL translation as one table: what each source record becomes
// in a destination that already held something. Records compare by their
// text form, so a row shows every field.

#include "health-impl/h2a_translate.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace aidl_health = ::aidl::android::hardware::health;
namespace V1_0 = ::android::hardware::health::V1_0;
namespace V2_0 = ::android::hardware::health::V2_0;
namespace V2_1 = ::android::hardware::health::V2_1;
using StorageList = ::android::hardware::hidl_vec<V2_0::StorageInfo>;

// A destination that held values in the fields translation must keep.
aidl_health::HealthInfo HeldDestination() {
    aidl_health::HealthInfo held;
    // True because a fresh record holds false here: a conversion that cleared or rebuilt the
    // destination would lose the flag and fail the comparison.
    held.chargerDockOnline = true;
    // The 2.0 conversion must leave these three fields alone, while the 2.1 conversion must
    // overwrite them.
    held.batteryCapacityLevel = aidl_health::BatteryCapacityLevel::LOW;
    held.batteryChargeTimeToFullNowSeconds = 1234;
    held.batteryFullChargeDesignCapacityUah = 4000000;
    // The optional has to hold a record before the arrow below may write into it. No row expects
    // this record, the charging state or the policy to change, so both conversions must leave
    // them.
    held.batteryHealthData = aidl_health::BatteryHealthData{};
    held.batteryHealthData->batteryStateOfHealth = 97;
    held.chargingState = aidl_health::BatteryChargingState::TOO_HOT;
    held.chargingPolicy = aidl_health::BatteryChargingPolicy::ADAPTIVE;
    // Both lists start longer than any source list in the table. A conversion that appended, or
    // overwrote entries without shrinking the list, would leave extra entries in the text.
    held.storageInfos.resize(5);
    held.diskStats.resize(2);
    return held;
}

V2_0::StorageInfo Storage(uint16_t eol, uint16_t lifetimeA, uint16_t lifetimeB,
                          const char* version) {
    V2_0::StorageInfo s;
    // The attribute is filled so that the source carries something to drop; the AIDL record has no
    // field for it.
    s.attr.isInternal = true;
    s.attr.name = "mmc0";
    s.eol = eol;
    s.lifetimeA = lifetimeA;
    s.lifetimeB = lifetimeB;
    s.version = version;
    return s;
}

// The numeric values all differ, so two quantities landing in each other's fields change the text.
// Temperature and current are negative to show that the sign survives.
V1_0::HealthInfo EveryLegacyQuantity() {
    V1_0::HealthInfo l;
    l.chargerAcOnline = true;
    l.chargerUsbOnline = false;
    l.chargerWirelessOnline = true;
    l.maxChargingCurrent = 1500000;
    l.maxChargingVoltage = 5000000;
    l.batteryStatus = V1_0::BatteryStatus::NOT_CHARGING;
    l.batteryHealth = V1_0::BatteryHealth::COLD;
    l.batteryPresent = true;
    l.batteryLevel = 42;
    l.batteryVoltage = 3800;
    l.batteryTemperature = -55;
    l.batteryCurrent = -250000;
    l.batteryCycleCount = 321;
    l.batteryFullCharge = 3000000;
    l.batteryChargeCounter = 1260000;
    l.batteryTechnology = "Li-poly";
    return l;
}

// One case, held as two functions instead of two records: each call builds its own destination, so
// nothing carries over between rows.
struct Row {
    const char* what;
    std::function<aidl_health::HealthInfo()> translated;
    std::function<aidl_health::HealthInfo()> expected;
};

TEST(H2aTranslateTest, Table) {
    const std::vector<Row> rows = {
        {"three storage entries into five give three; lifetime 0xFFFF gives 65535",
         [] {
             V2_0::HealthInfo in;
             // 0xFFFF is the largest 16-bit wear figure. Widened as unsigned it gives 65535;
             // passing through a signed 16-bit type would turn it into -1.
             in.storageInfos = StorageList{Storage(1, 2, 3, "5.0"), Storage(2, 0xFFFF, 0, "5.1"),
                                           Storage(0xFFFF, 0, 0xFFFF, "")};
             auto out = HeldDestination();
             // An EXPECT, since a fatal ASSERT needs a function returning void and this lambda
             // returns the record.
             EXPECT_TRUE(android::h2a::translate(in, &out));
             return out;
         },
         [] {
             auto out = HeldDestination();
             out.storageInfos = {aidl_health::StorageInfo{1, 2, 3, "5.0"},
                                 aidl_health::StorageInfo{2, 65535, 0, "5.1"},
                                 aidl_health::StorageInfo{65535, 0, 65535, ""}};
             // The source has no disk entries, so the two held ones must go: an empty list
             // replaces, it does not mean "keep".
             out.diskStats.clear();
             // Status and health were never set in the source, yet they are copied like the rest,
             // so the zero value is expected in place of what the destination began with.
             out.batteryStatus = aidl_health::BatteryStatus{};
             out.batteryHealth = aidl_health::BatteryHealth{};
             return out;
         }},
        {"disk counters 1-11 in order",
         [] {
             V2_0::HealthInfo in;
             in.diskStats.resize(1);
             V2_0::DiskStats& d = in.diskStats[0];
             // Eleven different numbers, so any two swapped counters show up. The closing empty
             // braces are the attribute, which comes last in the source record.
             d = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, {}};
             d.attr.name = "sda";
             auto out = HeldDestination();
             EXPECT_TRUE(android::h2a::translate(in, &out));
             return out;
         },
         [] {
             auto out = HeldDestination();
             out.diskStats = {aidl_health::DiskStats{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
             out.storageInfos.clear();
             out.batteryStatus = aidl_health::BatteryStatus{};
             out.batteryHealth = aidl_health::BatteryHealth{};
             return out;
         }},
        {"every 1.0 quantity into the field of its meaning; dock flag and 2.1 fields kept",
         [] {
             V2_0::HealthInfo in;
             in.legacy = EveryLegacyQuantity();
             // The average is a field of the 2.0 record, not of the embedded 1.0 one; it differs
             // from the instantaneous -250000 so that the two cannot be confused unnoticed.
             in.batteryCurrentAverage = -240000;
             auto out = HeldDestination();
             EXPECT_TRUE(android::h2a::translate(in, &out));
             return out;
         },
         [] {
             auto out = HeldDestination();
             // The USB flag is not listed because the source's false equals what the destination
             // already holds.
             out.chargerAcOnline = true;
             out.chargerWirelessOnline = true;
             out.maxChargingCurrentMicroamps = 1500000;
             out.maxChargingVoltageMicrovolts = 5000000;
             out.batteryStatus = aidl_health::BatteryStatus::NOT_CHARGING;
             out.batteryHealth = aidl_health::BatteryHealth::COLD;
             out.batteryPresent = true;
             out.batteryLevel = 42;
             out.batteryVoltageMillivolts = 3800;
             out.batteryTemperatureTenthsCelsius = -55;
             out.batteryCurrentMicroamps = -250000;
             out.batteryCycleCount = 321;
             out.batteryFullChargeUah = 3000000;
             out.batteryChargeCounterUah = 1260000;
             out.batteryTechnology = "Li-poly";
             out.batteryCurrentAverageMicroamps = -240000;
             out.storageInfos.clear();
             out.diskStats.clear();
             return out;
         }},
        {"2.1: the 2.0 part, then its own fields; time-to-full -1 stays -1; dock flag kept",
         [] {
             V2_1::HealthInfo in;
             // Two levels down: the 2.1 record embeds a 2.0 record, which embeds the 1.0 reading.
             in.legacy.legacy = EveryLegacyQuantity();
             in.legacy.batteryCurrentAverage = 7;
             in.legacy.storageInfos = StorageList{Storage(3, 4, 5, "x")};
             in.batteryCapacityLevel = V2_1::BatteryCapacityLevel::UNSUPPORTED;
             // Minus one is copied like any other value and must replace the held 1234.
             in.batteryChargeTimeToFullNowSeconds = -1;
             in.batteryFullChargeDesignCapacityUah = 3100000;
             auto out = HeldDestination();
             EXPECT_TRUE(android::h2a::translate(in, &out));
             return out;
         },
         [] {
             aidl_health::HealthInfo out;
             // The expectation comes from running the 2.0 conversion itself, so this row proves
             // only that 2.1 equals 2.0 plus three fields. That the 2.0 part is right rests on the
             // rows above.
             aidl_health::HealthInfo twoZero = HeldDestination();
             V2_0::HealthInfo legacy;
             legacy.legacy = EveryLegacyQuantity();
             legacy.batteryCurrentAverage = 7;
             legacy.storageInfos = StorageList{Storage(3, 4, 5, "x")};
             android::h2a::translate(legacy, &twoZero);
             out = twoZero;
             out.batteryCapacityLevel = aidl_health::BatteryCapacityLevel::UNSUPPORTED;
             out.batteryChargeTimeToFullNowSeconds = -1;
             out.batteryFullChargeDesignCapacityUah = 3100000;
             // A dock flag lost in the 2.0 conversion would be missing on both sides and the texts
             // would still match, so it is checked by itself.
             EXPECT_TRUE(out.chargerDockOnline);
             return out;
         }},
    };
    for (const Row& row : rows) {
        // The rows' functions run here, and a failed row does not stop the later ones.
        EXPECT_EQ(row.translated().toString(), row.expected().toString()) << row.what;
    }
}

TEST(H2aTranslateTest, StorageAndDiskRecordsAlone) {
    aidl_health::StorageInfo storage{9, 9, 9, "old"};
    // 0x8000 has only the top bit of 16 set: it must give 32768, where sign extension would give
    // -32768. The old nines and version must all be replaced.
    EXPECT_TRUE(android::h2a::translate(Storage(0xFFFF, 0x8000, 1, "new"), &storage));
    EXPECT_EQ(storage.toString(),
              "StorageInfo{eol: 65535, lifetimeA: 32768, lifetimeB: 1, "
              "version: new}");

    V2_0::DiskStats disk{};
    disk.reads = 1;
    disk.ioInQueue = 11;
    // The largest value a signed 64-bit field can hold, which must arrive unchanged from the
    // unsigned source counter.
    disk.writeTicks = 0x7FFFFFFFFFFFFFFFull;
    aidl_health::DiskStats out{};
    EXPECT_TRUE(android::h2a::translate(disk, &out));
    // Spelled out as text, so the untouched counters are checked to be zero as well.
    EXPECT_EQ(out.toString(),
              "DiskStats{reads: 1, readMerges: 0, readSectors: 0, readTicks: 0, "
              "writes: 0, writeMerges: 0, writeSectors: 0, "
              "writeTicks: 9223372036854775807, ioInFlight: 0, ioTicks: 0, "
              "ioInQueue: 11}");
}

}  // namespace
