#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/log/capture.h"
#include "rpc/RenderServiceRPC.h"
#include "snapshot/SnapshotDecoder.h"
#include "tests/SimChannels.h"

namespace vendor::vantor_quorvel::displayoffload::implementation::testing {
namespace {

using platform::log::LogCapture;

// Every pair a full record gives, in order: key, the record offset of its
// value (-1: the constant version) and whether a single byte is widened.
struct ExpectedPair {
    const char* key;
    int offset;
    bool widened;
};
const ExpectedPair kAllPairs[] = {
    {"uint32:vhm.snapshot.version", -1, false},
    {"uint16:vhm.hr.bpm", 233, true},
    {"uint8:vhm.hr.confidence", 232, false},
    {"uint64:vhm.hr.timestamp.ns", 224, false},
    {"uint16:vhm.hr.lkg.bpm", 245, true},
    {"uint64:vhm.hr.lkg.timestamp.ns", 236, false},
    {"float:vhm.elevation.m", 132, false},
    {"uint64:vhm.elevation.timestamp.ns", 120, false},
    {"uint64:vhm.day.steps", 200, false},
    {"uint64:vhm.day.steps.timestamp.ns", 192, false},
    {"float:vhm.day.cals.total", 20, false},
    {"float:vhm.day.cals.active", 28, false},
    {"float:vhm.day.cals.bmr", 24, false},
    {"uint64:vhm.day.cals.timestamp.ns", 12, false},
    {"float:vhm.day.distance.m", 80, false},
    {"uint64:vhm.day.distance.timestamp.ns", 72, false},
    {"float:vhm.day.elevation.gain.m", 128, false},
    {"float:vhm.day.flights_of_stairs", 136, false},
    {"uint64:vhm.day.elevation.timestamp.ns", 120, false},
    {"uint16:vhm.day.activezone.min", 168, false},
    {"uint64:vhm.day.activezone.timestamp.ns", 160, false},
    {"uint64:vhm.workout.steps", 216, false},
    {"uint64:vhm.workout.steps.timestamp.ns", 208, false},
    {"float:vhm.workout.elevation.gain.m", 148, false},
    {"float:vhm.workout.flights_of_stairs", 156, false},
    {"uint64:vhm.workout.elevation.timestamp.ns", 140, false},
    {"float:vhm.workout.cals.total", 40, false},
    {"float:vhm.workout.cals.active", 48, false},
    {"float:vhm.workout.cals.bmr", 44, false},
    {"uint64:vhm.workout.cals.timestamp.ns", 32, false},
    {"float:vhm.workout.distance.m", 92, false},
    {"uint64:vhm.workout.distance.timestamp.ns", 84, false},
    {"float:vhm.workout.speed.current.mps", 104, false},
    {"float:vhm.workout.speed.avg.mps", 108, false},
    {"uint64:vhm.workout.speed.timestamp.ns", 96, false},
    {"float:vhm.workout.pace.current.ms_per_km", 112, false},
    {"float:vhm.workout.pace.avg.ms_per_km", 116, false},
    {"uint64:vhm.workout.pace.timestamp.ns", 96, false},
    {"uint16:vhm.workout.activezone.min", 184, false},
    {"uint64:vhm.workout.activezone.timestamp.ns", 176, false},
    {"uint64:vhm.workout.elapsed.ms", 256, false},
    {"uint64:vhm.workout.elapsed.timestamp.ns", 248, false},
    {"uint32:vhm.workout.steps_per_minute", 272, false},
    {"uint32:vhm.workout.avg.steps_per_minute", 276, false},
    {"uint64:vhm.workout.steps_per_minute.timestamp.ns", 264, false},
    {"uint32:tilt.tilted", 304, false},
    {"uint64:tilt.tilted.timestamp.ns", 296, false},
    {"uint32:oem.workout.hrzones.belowzone.sec", 316, false},
    {"uint32:oem.workout.hrzones.fatburnzone.sec", 320, false},
    {"uint32:oem.workout.hrzones.cardiozone.sec", 324, false},
    {"uint32:oem.workout.hrzones.peakzone.sec", 328, false},
    {"uint32:oem.workout.hrzones.customzone.sec", 332, false},
    {"uint64:oem.workout.hrzones.timestamp.ns", 308, false},
    {"float:oem.day.move_score", 344, false},
    {"uint64:oem.day.move_score.timestamp.ns", 336, false},
    {"float:vhm.workout.segment.distance.m", 356, false},
    {"uint64:vhm.workout.segment.distance.timestamp.ns", 348, false},
    {"float:vhm.workout.segment.speed.avg.mps", 372, false},
    {"uint64:vhm.workout.segment.speed.timestamp.ns", 360, false},
    {"float:vhm.workout.segment.pace.avg.ms_per_km", 380, false},
    {"uint64:vhm.workout.segment.pace.timestamp.ns", 360, false},
    {"uint64:vhm.workout.segment.steps", 392, false},
    {"uint64:vhm.workout.segment.steps.timestamp.ns", 384, false},
    {"uint64:vhm.workout.segment.elapsed.ms", 408, false},
    {"uint64:vhm.workout.segment.elapsed.timestamp.ns", 400, false},
    {"float:vhm.workout.ground_contact_balance", 424, false},
    {"float:vhm.workout.avg.ground_contact_balance", 428, false},
    {"uint64:vhm.workout.avg.ground_contact_balance.timestamp.ns", 416, false},
    {"float:vhm.workout.segment.avg.ground_contact_balance", 444, false},
    {"uint32:vhm.workout.ground_contact_time.ms", 456, false},
    {"uint32:vhm.workout.avg.ground_contact_time.ms", 460, false},
    {"uint64:vhm.workout.ground_contact_time.timestamp.ns", 448, false},
    {"uint32:vhm.workout.segment.avg.ground_contact_time.ms", 476, false},
    {"float:vhm.workout.vertical_oscillation.cm", 488, false},
    {"float:vhm.workout.avg.vertical_oscillation.cm", 492, false},
    {"uint64:vhm.workout.vertical_oscillation.timestamp.ns", 480, false},
    {"float:vhm.workout.segment.avg.vertical_oscillation.cm", 508, false},
    {"float:vhm.workout.vertical_ratio", 520, false},
    {"float:vhm.workout.avg.vertical_ratio", 524, false},
    {"uint64:vhm.workout.vertical_ratio.timestamp.ns", 512, false},
    {"float:vhm.workout.segment.avg.vertical_ratio", 540, false},
    {"float:vhm.workout.stride_length.m", 552, false},
    {"float:vhm.workout.avg.stride_length.m", 556, false},
    {"uint64:vhm.workout.stride_length.timestamp.ns", 544, false},
    {"float:vhm.workout.segment.avg.stride_length.m", 572, false},
    {"float:oem.day.cardio_load", 588, false},
    {"uint64:oem.day.cardio_load.timestamp.ns", 576, false},
    {"float:oem.workout.cardio_load", 604, false},
    {"uint64:oem.workout.cardio_load.timestamp.ns", 592, false},
    {"float:oem.workout.segment.cardio_load", 620, false},
    {"uint64:oem.workout.segment.cardio_load.timestamp.ns", 608, false},
    {"float:vhm.segment.cals.total", 60, false},
    {"uint64:vhm.segment.cals.timestamp.ns", 52, false},
    {"uint32:vhm.workout.segment.avg.steps_per_minute", 292, false},
    {"uint64:vhm.workout.segment.steps_per_minute.timestamp.ns", 280, false},
};

size_t SizeOf(const std::string& key) {
    const std::string type = key.substr(0, key.find(':'));
    if (type == "uint8") return 1;
    if (type == "uint16") return 2;
    if (type == "uint64") return 8;
    return 4;  // uint32, float
}

PackedDataBindingSnapshot Record(uint32_t maskA, uint32_t maskB) {
    PackedDataBindingSnapshot s;
    for (size_t i = 12; i < PackedDataBindingSnapshot::kSize; ++i) {
        s.bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    }
    s.bytes[0] = 99;  // the version pair ignores byte 0
    memcpy(s.bytes + 4, &maskA, 4);
    memcpy(s.bytes + 8, &maskB, 4);
    return s;
}

std::vector<std::string> Keys(const std::vector<KeyValue>& pairs) {
    std::vector<std::string> keys;
    for (const KeyValue& p : pairs) keys.push_back(p.key);
    return keys;
}

TEST(Snapshot, FullRecordGivesEveryPairInOrderBigEndian) {
    const PackedDataBindingSnapshot s = Record(0xFFFFFFFF, 0x1F);
    std::vector<KeyValue> pairs;
    buildKeyValuePairs(s, pairs);
    ASSERT_EQ(pairs.size(), 95u);
    ASSERT_EQ(std::size(kAllPairs), 95u);
    for (size_t i = 0; i < pairs.size(); ++i) {
        const ExpectedPair& e = kAllPairs[i];
        SCOPED_TRACE(e.key);
        EXPECT_EQ(pairs[i].key, e.key);
        std::vector<uint8_t> value;
        if (e.offset < 0) {
            value = {0, 0, 0, 14};
        } else if (e.widened) {
            value = {0, s.bytes[e.offset]};
        } else {
            const size_t n = SizeOf(e.key);
            for (size_t b = 0; b < n; ++b) value.push_back(s.bytes[e.offset + n - 1 - b]);
        }
        EXPECT_EQ(pairs[i].value, value);
    }
}

TEST(Snapshot, Gates) {
    struct Case {
        uint32_t maskA, maskB;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {0, 0, {"uint32:vhm.snapshot.version"}},
        {0x02000000, 0, {"uint32:vhm.snapshot.version"}},
        {0x2,
         0,
         {"uint32:vhm.snapshot.version", "float:vhm.workout.cals.total",
          "float:vhm.workout.cals.active", "float:vhm.workout.cals.bmr",
          "uint64:vhm.workout.cals.timestamp.ns"}},
        {0x80,
         0,
         {"uint32:vhm.snapshot.version", "float:vhm.elevation.m",
          "uint64:vhm.elevation.timestamp.ns", "float:vhm.workout.elevation.gain.m",
          "float:vhm.workout.flights_of_stairs", "uint64:vhm.workout.elevation.timestamp.ns"}},
        {0, 0x2, {"uint32:vhm.snapshot.version"}},
        {0,
         0x3,
         {"uint32:vhm.snapshot.version", "float:vhm.workout.stride_length.m",
          "float:vhm.workout.avg.stride_length.m", "uint64:vhm.workout.stride_length.timestamp.ns",
          "float:vhm.workout.segment.avg.stride_length.m"}},
        {0x10004,
         0,
         {"uint32:vhm.snapshot.version", "float:vhm.segment.cals.total",
          "uint64:vhm.segment.cals.timestamp.ns", "uint32:vhm.workout.segment.avg.steps_per_minute",
          "uint64:vhm.workout.segment.steps_per_minute.timestamp.ns"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.maskA << "/" << c.maskB);
        std::vector<KeyValue> pairs;
        buildKeyValuePairs(Record(c.maskA, c.maskB), pairs);
        EXPECT_EQ(Keys(pairs), c.keys);
    }
}

TEST(Snapshot, ElevationComesFromTheDayGroupWhenBothArePresent) {
    PackedDataBindingSnapshot s = Record(0xC0, 0);
    const float day = 12.5f, workout = 99.0f;
    memcpy(s.bytes + 132, &day, 4);
    memcpy(s.bytes + 152, &workout, 4);
    std::vector<KeyValue> pairs;
    buildKeyValuePairs(s, pairs);
    ASSERT_GE(pairs.size(), 2u);
    EXPECT_EQ(pairs[1].key, "float:vhm.elevation.m");
    EXPECT_EQ(pairs[1].value, (std::vector<uint8_t>{0x41, 0x48, 0x00, 0x00}));
    EXPECT_EQ(pairs.size(), 1u + 2 + 3 + 3);
    s = Record(0x80, 0);
    memcpy(s.bytes + 152, &workout, 4);
    buildKeyValuePairs(s, pairs);
    EXPECT_EQ(pairs[1].value, (std::vector<uint8_t>{0x42, 0xC6, 0x00, 0x00}));
}

TEST(Snapshot, HeartRateValuesAndTypedWriter) {
    PackedDataBindingSnapshot s = Record(0x1000, 0);
    s.bytes[232] = 3;
    s.bytes[233] = 72;
    const uint64_t t = 0x0102030405060708;
    memcpy(s.bytes + 224, &t, 8);
    std::vector<KeyValue> pairs;
    buildKeyValuePairs(s, pairs);
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[1], (KeyValue{"uint16:vhm.hr.bpm", {0x00, 0x48}}));
    EXPECT_EQ(pairs[2], (KeyValue{"uint8:vhm.hr.confidence", {0x03}}));
    EXPECT_EQ(pairs[3], (KeyValue{"uint64:vhm.hr.timestamp.ns", {1, 2, 3, 4, 5, 6, 7, 8}}));

    KeyValue pair{"old", {9, 9, 9, 9, 9, 9, 9, 9, 9}};
    util::setKeyValuePair(pair, "x", 1.0f);
    EXPECT_EQ(pair, (KeyValue{"float:x", {0x3F, 0x80, 0x00, 0x00}}));
}

TEST(Snapshot, ReadFromTheMcuInThreePackets) {
    SimChannels sim;
    std::array<uint8_t, 624> record{};
    const PackedDataBindingSnapshot expected = Record(0x1000, 0x4);
    memcpy(record.data(), expected.bytes, record.size());
    sim.Core([&](McuCore& c) { c.SetSnapshot(record); });
    PackedDataBindingSnapshot received;
    LogCapture log(LogCapture::Echo::kSilent);
    ASSERT_TRUE(RenderServiceRPC(&sim.render).ReadSnapshot(&received));
    EXPECT_EQ(memcmp(received.bytes, expected.bytes, 624), 0);
    EXPECT_TRUE(log.Texts().empty());
}

}  // namespace
}  // namespace vendor::vantor_quorvel::displayoffload::implementation::testing
