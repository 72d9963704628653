#include "snapshot/SnapshotDecoder.h"

#include <cstring>

namespace vendor::vantor_quorvel::displayoffload::implementation {
namespace {

enum class Type { kVersion, kUint8, kUint8AsUint16, kUint16, kUint32, kUint64, kFloat };

// One pair: produced when every bit of `maskA`/`maskB` is set in the record's
// presence masks and no bit of `unlessA` is; read from `offset` as `type`.
struct Row {
    uint32_t maskA;
    uint32_t maskB;
    uint32_t unlessA;
    const char* name;
    Type type;
    uint16_t offset;
};

constexpr size_t kMaskAOffset = 4;
constexpr size_t kMaskBOffset = 8;

// Record order differs in places (calories total, active, bmr; segment
// calories and cadence last); "vhm.elevation.m" comes from the day group, or
// from the workout group when the day group is absent.
constexpr Row kRows[] = {
    {0x00000000u, 0x00u, 0x00000000u, "vhm.snapshot.version", Type::kVersion, 0},
    {0x00001000u, 0x00u, 0x00000000u, "vhm.hr.bpm", Type::kUint8AsUint16, 233},
    {0x00001000u, 0x00u, 0x00000000u, "vhm.hr.confidence", Type::kUint8, 232},
    {0x00001000u, 0x00u, 0x00000000u, "vhm.hr.timestamp.ns", Type::kUint64, 224},
    {0x00002000u, 0x00u, 0x00000000u, "vhm.hr.lkg.bpm", Type::kUint8AsUint16, 245},
    {0x00002000u, 0x00u, 0x00000000u, "vhm.hr.lkg.timestamp.ns", Type::kUint64, 236},
    {0x00000040u, 0x00u, 0x00000000u, "vhm.elevation.m", Type::kFloat, 132},
    {0x00000040u, 0x00u, 0x00000000u, "vhm.elevation.timestamp.ns", Type::kUint64, 120},
    {0x00000080u, 0x00u, 0x00000040u, "vhm.elevation.m", Type::kFloat, 152},
    {0x00000080u, 0x00u, 0x00000040u, "vhm.elevation.timestamp.ns", Type::kUint64, 140},
    {0x00000400u, 0x00u, 0x00000000u, "vhm.day.steps", Type::kUint64, 200},
    {0x00000400u, 0x00u, 0x00000000u, "vhm.day.steps.timestamp.ns", Type::kUint64, 192},
    {0x00000001u, 0x00u, 0x00000000u, "vhm.day.cals.total", Type::kFloat, 20},
    {0x00000001u, 0x00u, 0x00000000u, "vhm.day.cals.active", Type::kFloat, 28},
    {0x00000001u, 0x00u, 0x00000000u, "vhm.day.cals.bmr", Type::kFloat, 24},
    {0x00000001u, 0x00u, 0x00000000u, "vhm.day.cals.timestamp.ns", Type::kUint64, 12},
    {0x00000008u, 0x00u, 0x00000000u, "vhm.day.distance.m", Type::kFloat, 80},
    {0x00000008u, 0x00u, 0x00000000u, "vhm.day.distance.timestamp.ns", Type::kUint64, 72},
    {0x00000040u, 0x00u, 0x00000000u, "vhm.day.elevation.gain.m", Type::kFloat, 128},
    {0x00000040u, 0x00u, 0x00000000u, "vhm.day.flights_of_stairs", Type::kFloat, 136},
    {0x00000040u, 0x00u, 0x00000000u, "vhm.day.elevation.timestamp.ns", Type::kUint64, 120},
    {0x00000100u, 0x00u, 0x00000000u, "vhm.day.activezone.min", Type::kUint16, 168},
    {0x00000100u, 0x00u, 0x00000000u, "vhm.day.activezone.timestamp.ns", Type::kUint64, 160},
    {0x00000800u, 0x00u, 0x00000000u, "vhm.workout.steps", Type::kUint64, 216},
    {0x00000800u, 0x00u, 0x00000000u, "vhm.workout.steps.timestamp.ns", Type::kUint64, 208},
    {0x00000080u, 0x00u, 0x00000000u, "vhm.workout.elevation.gain.m", Type::kFloat, 148},
    {0x00000080u, 0x00u, 0x00000000u, "vhm.workout.flights_of_stairs", Type::kFloat, 156},
    {0x00000080u, 0x00u, 0x00000000u, "vhm.workout.elevation.timestamp.ns", Type::kUint64, 140},
    {0x00000002u, 0x00u, 0x00000000u, "vhm.workout.cals.total", Type::kFloat, 40},
    {0x00000002u, 0x00u, 0x00000000u, "vhm.workout.cals.active", Type::kFloat, 48},
    {0x00000002u, 0x00u, 0x00000000u, "vhm.workout.cals.bmr", Type::kFloat, 44},
    {0x00000002u, 0x00u, 0x00000000u, "vhm.workout.cals.timestamp.ns", Type::kUint64, 32},
    {0x00000010u, 0x00u, 0x00000000u, "vhm.workout.distance.m", Type::kFloat, 92},
    {0x00000010u, 0x00u, 0x00000000u, "vhm.workout.distance.timestamp.ns", Type::kUint64, 84},
    {0x00000020u, 0x00u, 0x00000000u, "vhm.workout.speed.current.mps", Type::kFloat, 104},
    {0x00000020u, 0x00u, 0x00000000u, "vhm.workout.speed.avg.mps", Type::kFloat, 108},
    {0x00000020u, 0x00u, 0x00000000u, "vhm.workout.speed.timestamp.ns", Type::kUint64, 96},
    {0x00000020u, 0x00u, 0x00000000u, "vhm.workout.pace.current.ms_per_km", Type::kFloat, 112},
    {0x00000020u, 0x00u, 0x00000000u, "vhm.workout.pace.avg.ms_per_km", Type::kFloat, 116},
    {0x00000020u, 0x00u, 0x00000000u, "vhm.workout.pace.timestamp.ns", Type::kUint64, 96},
    {0x00000200u, 0x00u, 0x00000000u, "vhm.workout.activezone.min", Type::kUint16, 184},
    {0x00000200u, 0x00u, 0x00000000u, "vhm.workout.activezone.timestamp.ns", Type::kUint64, 176},
    {0x00004000u, 0x00u, 0x00000000u, "vhm.workout.elapsed.ms", Type::kUint64, 256},
    {0x00004000u, 0x00u, 0x00000000u, "vhm.workout.elapsed.timestamp.ns", Type::kUint64, 248},
    {0x00008000u, 0x00u, 0x00000000u, "vhm.workout.steps_per_minute", Type::kUint32, 272},
    {0x00008000u, 0x00u, 0x00000000u, "vhm.workout.avg.steps_per_minute", Type::kUint32, 276},
    {0x00008000u, 0x00u, 0x00000000u, "vhm.workout.steps_per_minute.timestamp.ns", Type::kUint64,
     264},
    {0x00020000u, 0x00u, 0x00000000u, "tilt.tilted", Type::kUint32, 304},
    {0x00020000u, 0x00u, 0x00000000u, "tilt.tilted.timestamp.ns", Type::kUint64, 296},
    {0x00040000u, 0x00u, 0x00000000u, "oem.workout.hrzones.belowzone.sec", Type::kUint32, 316},
    {0x00040000u, 0x00u, 0x00000000u, "oem.workout.hrzones.fatburnzone.sec", Type::kUint32, 320},
    {0x00040000u, 0x00u, 0x00000000u, "oem.workout.hrzones.cardiozone.sec", Type::kUint32, 324},
    {0x00040000u, 0x00u, 0x00000000u, "oem.workout.hrzones.peakzone.sec", Type::kUint32, 328},
    {0x00040000u, 0x00u, 0x00000000u, "oem.workout.hrzones.customzone.sec", Type::kUint32, 332},
    {0x00040000u, 0x00u, 0x00000000u, "oem.workout.hrzones.timestamp.ns", Type::kUint64, 308},
    {0x00080000u, 0x00u, 0x00000000u, "oem.day.move_score", Type::kFloat, 344},
    {0x00080000u, 0x00u, 0x00000000u, "oem.day.move_score.timestamp.ns", Type::kUint64, 336},
    {0x00100000u, 0x00u, 0x00000000u, "vhm.workout.segment.distance.m", Type::kFloat, 356},
    {0x00100000u, 0x00u, 0x00000000u, "vhm.workout.segment.distance.timestamp.ns", Type::kUint64,
     348},
    {0x00200000u, 0x00u, 0x00000000u, "vhm.workout.segment.speed.avg.mps", Type::kFloat, 372},
    {0x00200000u, 0x00u, 0x00000000u, "vhm.workout.segment.speed.timestamp.ns", Type::kUint64, 360},
    {0x00200000u, 0x00u, 0x00000000u, "vhm.workout.segment.pace.avg.ms_per_km", Type::kFloat, 380},
    {0x00200000u, 0x00u, 0x00000000u, "vhm.workout.segment.pace.timestamp.ns", Type::kUint64, 360},
    {0x00400000u, 0x00u, 0x00000000u, "vhm.workout.segment.steps", Type::kUint64, 392},
    {0x00400000u, 0x00u, 0x00000000u, "vhm.workout.segment.steps.timestamp.ns", Type::kUint64, 384},
    {0x00800000u, 0x00u, 0x00000000u, "vhm.workout.segment.elapsed.ms", Type::kUint64, 408},
    {0x00800000u, 0x00u, 0x00000000u, "vhm.workout.segment.elapsed.timestamp.ns", Type::kUint64,
     400},
    {0x01000000u, 0x00u, 0x00000000u, "vhm.workout.ground_contact_balance", Type::kFloat, 424},
    {0x01000000u, 0x00u, 0x00000000u, "vhm.workout.avg.ground_contact_balance", Type::kFloat, 428},
    {0x01000000u, 0x00u, 0x00000000u, "vhm.workout.avg.ground_contact_balance.timestamp.ns",
     Type::kUint64, 416},
    {0x03000000u, 0x00u, 0x00000000u, "vhm.workout.segment.avg.ground_contact_balance",
     Type::kFloat, 444},
    {0x04000000u, 0x00u, 0x00000000u, "vhm.workout.ground_contact_time.ms", Type::kUint32, 456},
    {0x04000000u, 0x00u, 0x00000000u, "vhm.workout.avg.ground_contact_time.ms", Type::kUint32, 460},
    {0x04000000u, 0x00u, 0x00000000u, "vhm.workout.ground_contact_time.timestamp.ns", Type::kUint64,
     448},
    {0x0C000000u, 0x00u, 0x00000000u, "vhm.workout.segment.avg.ground_contact_time.ms",
     Type::kUint32, 476},
    {0x10000000u, 0x00u, 0x00000000u, "vhm.workout.vertical_oscillation.cm", Type::kFloat, 488},
    {0x10000000u, 0x00u, 0x00000000u, "vhm.workout.avg.vertical_oscillation.cm", Type::kFloat, 492},
    {0x10000000u, 0x00u, 0x00000000u, "vhm.workout.vertical_oscillation.timestamp.ns",
     Type::kUint64, 480},
    {0x30000000u, 0x00u, 0x00000000u, "vhm.workout.segment.avg.vertical_oscillation.cm",
     Type::kFloat, 508},
    {0x40000000u, 0x00u, 0x00000000u, "vhm.workout.vertical_ratio", Type::kFloat, 520},
    {0x40000000u, 0x00u, 0x00000000u, "vhm.workout.avg.vertical_ratio", Type::kFloat, 524},
    {0x40000000u, 0x00u, 0x00000000u, "vhm.workout.vertical_ratio.timestamp.ns", Type::kUint64,
     512},
    {0xC0000000u, 0x00u, 0x00000000u, "vhm.workout.segment.avg.vertical_ratio", Type::kFloat, 540},
    {0x00000000u, 0x01u, 0x00000000u, "vhm.workout.stride_length.m", Type::kFloat, 552},
    {0x00000000u, 0x01u, 0x00000000u, "vhm.workout.avg.stride_length.m", Type::kFloat, 556},
    {0x00000000u, 0x01u, 0x00000000u, "vhm.workout.stride_length.timestamp.ns", Type::kUint64, 544},
    {0x00000000u, 0x03u, 0x00000000u, "vhm.workout.segment.avg.stride_length.m", Type::kFloat, 572},
    {0x00000000u, 0x04u, 0x00000000u, "oem.day.cardio_load", Type::kFloat, 588},
    {0x00000000u, 0x04u, 0x00000000u, "oem.day.cardio_load.timestamp.ns", Type::kUint64, 576},
    {0x00000000u, 0x08u, 0x00000000u, "oem.workout.cardio_load", Type::kFloat, 604},
    {0x00000000u, 0x08u, 0x00000000u, "oem.workout.cardio_load.timestamp.ns", Type::kUint64, 592},
    {0x00000000u, 0x10u, 0x00000000u, "oem.workout.segment.cardio_load", Type::kFloat, 620},
    {0x00000000u, 0x10u, 0x00000000u, "oem.workout.segment.cardio_load.timestamp.ns", Type::kUint64,
     608},
    {0x00000004u, 0x00u, 0x00000000u, "vhm.segment.cals.total", Type::kFloat, 60},
    {0x00000004u, 0x00u, 0x00000000u, "vhm.segment.cals.timestamp.ns", Type::kUint64, 52},
    {0x00010000u, 0x00u, 0x00000000u, "vhm.workout.segment.avg.steps_per_minute", Type::kUint32,
     292},
    {0x00010000u, 0x00u, 0x00000000u, "vhm.workout.segment.steps_per_minute.timestamp.ns",
     Type::kUint64, 280},
};

template <typename T>
T At(const PackedDataBindingSnapshot& s, size_t offset) {
    static_assert(sizeof(T) <= 8);
    T v;
    memcpy(&v, s.bytes + offset, sizeof(T));
    return v;
}

}  // namespace

void buildKeyValuePairs(const PackedDataBindingSnapshot& snapshot, std::vector<KeyValue>& pairs) {
    const uint32_t maskA = At<uint32_t>(snapshot, kMaskAOffset);
    const uint32_t maskB = At<uint32_t>(snapshot, kMaskBOffset);
    pairs.clear();
    pairs.reserve(kSnapshotPairsMax);
    for (const Row& row : kRows) {
        if ((maskA & row.maskA) != row.maskA || (maskB & row.maskB) != row.maskB ||
            (maskA & row.unlessA) != 0) {
            continue;
        }
        KeyValue& pair = pairs.emplace_back();
        switch (row.type) {
            case Type::kVersion:
                util::setKeyValuePair(pair, row.name, uint32_t{mcu::kSnapshotVersion});
                break;
            case Type::kUint8:
                util::setKeyValuePair(pair, row.name, At<uint8_t>(snapshot, row.offset));
                break;
            case Type::kUint8AsUint16:
                util::setKeyValuePair(pair, row.name, uint16_t{At<uint8_t>(snapshot, row.offset)});
                break;
            case Type::kUint16:
                util::setKeyValuePair(pair, row.name, At<uint16_t>(snapshot, row.offset));
                break;
            case Type::kUint32:
                util::setKeyValuePair(pair, row.name, At<uint32_t>(snapshot, row.offset));
                break;
            case Type::kUint64:
                util::setKeyValuePair(pair, row.name, At<uint64_t>(snapshot, row.offset));
                break;
            case Type::kFloat:
                util::setKeyValuePair(pair, row.name, At<float>(snapshot, row.offset));
                break;
        }
    }
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
