// Capability reports encoded by protoc itself, parsed by the service's schema,
// and the binding key and capability name tables.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "capability/DeviceBinding.h"
#include "oem_metrics.pb.h"
#include "platform/log/capture.h"
#include "rpc/RenderServiceRPC.h"
#include "tests/SimChannels.h"

namespace vendor::vantor_quorvel::displayoffload::implementation::testing {
namespace {

using display_offload::oem_metrics::CustomLayoutElementBindingKeys;
using display_offload::oem_metrics::OemMetricsBindingKeys;
using platform::log::LogCapture;
using ::testing::ElementsAre;

// `text` in protobuf text format, encoded by protoc as `type` of `proto`.
std::string Encode(const std::string& dir, const std::string& proto, const std::string& type,
                   const std::string& text) {
    // The array must be writable, because mkstemp replaces the six X's in place. The finished name
    // then serves as the shell's input redirection and as the argument of unlink, so the same
    // buffer has to live through the whole function.
    char input[] = "/tmp/do-capability-XXXXXX";
    const int fd = mkstemp(input);
    EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    // The directory appears twice, since protoc wants the schema path to lie under the -I import
    // root. The string goes through a shell, which is what makes the input redirection work.
    const std::string command = std::string(DO_PROTOC) + " --encode=" + type + " -I" + dir + " " +
                                dir + "/" + proto + " < " + input;
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[256];
    size_t n;
    // The byte count from fread is passed on, so zero bytes in the encoding survive; treating the
    // buffer as a C string would cut a message such as 08 00 after its first byte.
    while (pipe != nullptr && (n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        out.append(buffer, n);
    // The pipe has been read to its end by now, so pclose can collect protoc's exit status. Text
    // that protoc rejects fails here with the command shown. The check is an EXPECT because
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_EQ(pipe != nullptr ? pclose(pipe) : -1, 0) << command;
    unlink(input);
    return out;
}

// Takes enum names as text, so the expected bytes come from the report schema and not from numbers
// typed into the test.
std::string EncodeReport(const std::string& text) {
    return Encode(DO_PROTO_DIR, "hardware_capabilities.proto",
                  "display_offload.hardware_capabilities.HardwareCapabilites", text);
}
// Takes plain numbers, which lets a test encode values the report's enums do not have, such as 54
// or -1. The type argument picks the wire form: one tag per value for "Unpacked", one
// length-prefixed run for "Packed".
std::string EncodeTest(const std::string& type, const std::string& text) {
    return Encode(DO_TEST_PROTO_DIR, "capability_encodings.proto", "capability_test." + type, text);
}

// Copies the repeated enum field into ints, so that ElementsAre can compare it with bare numbers,
// in order and with repeats.
std::vector<int> Generic(const HardwareCapabilites& m) {
    return {m.generic_metrics().begin(), m.generic_metrics().end()};
}
std::vector<int> Oem(const HardwareCapabilites& m) {
    return {m.oem_metrics().begin(), m.oem_metrics().end()};
}
std::vector<int> Custom(const HardwareCapabilites& m) {
    return {m.custom_layout_elements().begin(), m.custom_layout_elements().end()};
}

// Pins the two wire forms byte by byte first, then shows that the parser reads the same values
// from either one and from a mix of both.
TEST(CapabilitySchema, PlainAndPackedFormsParseAlike) {
    const std::string plain = EncodeReport(
        "generic_metrics: GENERIC_TIME_HOUR24 generic_metrics: GENERIC_TIME_MIN "
        "generic_metrics: GENERIC_TIME_SEC custom_layout_elements: CUSTOM_X_CENTER_GROUP");
    // Tag 0x08 is field 1 with wire type 0 and 0x18 is field 3 with wire type 0, so each value
    // takes a tag byte and a value byte. The explicit length 8 is needed because the literal
    // contains zero bytes and would otherwise end after its first byte.
    EXPECT_EQ(plain, std::string("\x08\x00\x08\x01\x08\x02\x18\x00", 8));
    const std::string packed = EncodeTest("Packed", "generic: [0, 1, 2] custom: [0]");
    // 0x0A is field 1 with wire type 2, followed by the run length 3 and the values 0, 1, 2; 0x1A
    // is field 3 in the same form, with length 1.
    EXPECT_EQ(packed, std::string("\x0A\x03\x00\x01\x02\x1A\x01\x00", 8));
    for (const std::string& bytes : {plain, packed}) {
        HardwareCapabilites m;
        ASSERT_TRUE(m.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
        EXPECT_THAT(Generic(m), ElementsAre(0, 1, 2));
        EXPECT_TRUE(Oem(m).empty());
        EXPECT_THAT(Custom(m), ElementsAre(0));
    }
    // Both forms mixed, values appended as read, repeats kept.
    const std::string mixed = packed + EncodeTest("Unpacked", "generic: 9 generic: 9 oem: 12") +
                              EncodeTest("Packed", "oem: [0, 1] generic: [53]");
    HardwareCapabilites m;
    ASSERT_TRUE(m.ParseFromArray(mixed.data(), static_cast<int>(mixed.size())));
    // Joining encoded messages end to end is the same as merging them in protobuf, and repeated
    // fields merge by appending: 0, 1, 2 from the first part, 9, 9 from the second and 53 from the
    // third.
    EXPECT_THAT(Generic(m), ElementsAre(0, 1, 2, 9, 9, 53));
    EXPECT_THAT(Oem(m), ElementsAre(12, 0, 1));
}

// Each list holds a value one past the highest accepted number (54, 13 and 3) next to a valid one,
// so the boundary is tested for all three enums. The parse must still succeed: a report with newer
// values loses those values, not the whole message.
TEST(CapabilitySchema, OutOfRangeValuesAreKeptAsUnknownAndDropped) {
    for (const char* type : {"Unpacked", "Packed"}) {
        SCOPED_TRACE(type);
        const std::string bytes =
            EncodeTest(type, "generic: [54, 9, -1] oem: [13, 11] custom: [3, 2]");
        HardwareCapabilites m;
        ASSERT_TRUE(m.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
        EXPECT_THAT(Generic(m), ElementsAre(9));
        EXPECT_THAT(Oem(m), ElementsAre(11));
        EXPECT_THAT(Custom(m), ElementsAre(2));
        // Unknown values are written back after the known fields, as varints.
        const std::string again = m.SerializeAsString();
        const std::string known = EncodeReport(
            "generic_metrics: GENERIC_VHM_DAY_STEPS oem_metrics: OEM_TILT_TILTED "
            "custom_layout_elements: CUSTOM_BACKGROUND_BITMAP");
        // The known part is 08 09 10 0B 18 02, six bytes, so the split falls at offset 6.
        // Comparing the two halves separately shows which side of the boundary went wrong.
        EXPECT_EQ(again.substr(0, known.size()), known);
        // The unpacked form is expected for both input types, so values that arrived inside a
        // packed run come back as separate tag and value pairs. The -1 is the long one: protobuf
        // writes a negative enum value as a ten-byte varint.
        EXPECT_EQ(again.substr(known.size()),
                  EncodeTest("Unpacked", "generic: [54, -1] oem: [13] custom: [3]"));
    }
    // The additional string must neither fail the parse nor disturb the generic value encoded
    // beside it.
    const std::string extra = EncodeTest("Unpacked", "extra: 'x' generic: 1");
    HardwareCapabilites m;
    ASSERT_TRUE(m.ParseFromArray(extra.data(), static_cast<int>(extra.size())));
    EXPECT_THAT(Generic(m), ElementsAre(1));
}

TEST(CapabilitySchema, MalformedAndEmptyPayloads) {
    // 300 does not fit in seven bits and becomes the two bytes AC 02, so the run is 0A 05 00 01 02
    // AC 02. Without its last byte the length still says 5 while four bytes follow.
    const std::string packed = EncodeTest("Packed", "generic: [0, 1, 2, 300]");
    // Encoded as 08 AC 02. Cutting the last byte leaves AC, whose top bit promises another byte
    // that never comes. A value below 128 would not do here, as the cut would remove the whole
    // value.
    const std::string plain = EncodeTest("Unpacked", "generic: 300");
    const std::string bad[] = {
        packed.substr(0, packed.size() - 1),  // run longer than the payload
        plain.substr(0, plain.size() - 1),    // truncated varint
        std::string("\x00\x01", 2),           // field number 0
        std::string("\x0F\x01", 2),           // wire type 7
    };
    for (const std::string& bytes : bad) {
        HardwareCapabilites m;
        EXPECT_FALSE(m.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
    }
    // A protobuf payload of zero bytes is a valid message with no fields set. A successful parse
    // therefore does not tell a caller that the report held anything.
    HardwareCapabilites empty;
    EXPECT_TRUE(empty.ParseFromArray("", 0));
    EXPECT_EQ(empty.generic_metrics_size() + empty.oem_metrics_size() +
                  empty.custom_layout_elements_size(),
              0);
}

// The key texts live in the schema as field defaults: a getter returns the text although nothing
// was set, the has-method stays false and the encoded size is 0. Changing a default in the schema
// changes the key without any code change.
TEST(CapabilitySchema, KeyMessagesCarryTheirTextsAsDefaults) {
    OemMetricsBindingKeys oem;
    EXPECT_EQ(oem.tilt_tilted(), "tilt.tilted");
    EXPECT_FALSE(oem.has_tilt_tilted());
    EXPECT_EQ(oem.workout_activezone_min(), "vhm.workout.activezone.min");
    EXPECT_EQ(oem.day_activezone_min(), "vhm.day.activezone.min");
    EXPECT_EQ(oem.ByteSizeLong(), 0u);
    CustomLayoutElementBindingKeys custom;
    EXPECT_EQ(custom.x_center_group(), "corvix.x-center-group");
    // The spelling of the message name matters, because the same full name is passed to protoc
    // when a report is encoded.
    EXPECT_EQ(HardwareCapabilites().GetTypeName(),
              "display_offload.hardware_capabilities.HardwareCapabilites");
    EXPECT_EQ(oem.GetTypeName(), "display_offload.oem_metrics.OemMetricsBindingKeys");
    EXPECT_EQ(custom.GetTypeName(), "display_offload.oem_metrics.CustomLayoutElementBindingKeys");
    oem.set_tilt_factor("x");
    // A value that was set is written out: 0x6A is field 13 with wire type 2 (13 * 8 + 2 = 106),
    // then length 1 and the text. The letter x also ends the \x01 escape; a hex digit such as 'a'
    // in its place would be read as part of the escape.
    EXPECT_EQ(oem.SerializeAsString(), std::string("\x6A\x01x", 3));
}

// Pairs a binding key with the number that BindingStringToId must return for it.
struct BindingRow {
    int id;
    const char* key;
};
// Ids run from 0 to 65 in row order. This numbering is separate from the enum numbers used in a
// capability report: "time.msec" has id 29 here but generic value 3 in the table below.
const BindingRow kBindingKeys[] = {
    {0, "time.hour24"},
    {1, "time.min"},
    {2, "time.sec"},
    {3, "vhm.hr.bpm"},
    {4, "vhm.elevation.m"},
    {5, "vhm.day.steps"},
    {6, "vhm.day.distance.m"},
    {7, "vhm.day.cals.total"},
    {8, "vhm.day.cals.active"},
    {9, "vhm.day.cals.bmr"},
    {10, "vhm.day.elevation.gain.m"},
    {11, "vhm.workout.steps"},
    {12, "vhm.workout.distance.m"},
    {13, "vhm.workout.cals.total"},
    {14, "vhm.workout.cals.active"},
    {15, "vhm.workout.cals.bmr"},
    {16, "vhm.workout.elevation.gain.m"},
    {17, "vhm.workout.elapsed.ms"},
    {18, "vhm.workout.speed.current.mps"},
    {19, "vhm.workout.speed.avg.mps"},
    {20, "vhm.workout.pace.current.ms_per_km"},
    {21, "vhm.workout.pace.avg.ms_per_km"},
    {22, "vhm.hr.confidence"},
    {23, "vhm.day.activezone.min"},
    {24, "vhm.workout.activezone.min"},
    {25, "vhm.hr.lkg.bpm"},
    {26, "vhm.workout.steps_per_minute"},
    {27, "tilt.tilted"},
    {28, "tilt.factor"},
    {29, "time.msec"},
    {30, "vhm.day.flights_of_stairs"},
    {31, "vhm.workout.flights_of_stairs"},
    {32, "oem.workout.hrzones.belowzone.sec"},
    {33, "oem.workout.hrzones.fatburnzone.sec"},
    {34, "oem.workout.hrzones.cardiozone.sec"},
    {35, "oem.workout.hrzones.peakzone.sec"},
    {36, "oem.workout.hrzones.customzone.sec"},
    {37, "time.epoch.sec"},
    {38, "time.epoch.ms"},
    {39, "oem.day.move_score"},
    {40, "vhm.workout.segment.elapsed.ms"},
    {41, "vhm.workout.segment.speed.avg.mps"},
    {42, "vhm.workout.segment.pace.avg.ms_per_km"},
    {43, "vhm.workout.segment.distance.m"},
    {44, "vhm.workout.segment.steps"},
    {45, "vhm.workout.ground_contact_balance"},
    {46, "vhm.workout.avg.ground_contact_balance"},
    {47, "vhm.workout.segment.avg.ground_contact_balance"},
    {48, "vhm.workout.ground_contact_time.ms"},
    {49, "vhm.workout.avg.ground_contact_time.ms"},
    {50, "vhm.workout.segment.avg.ground_contact_time.ms"},
    {51, "vhm.workout.vertical_oscillation.cm"},
    {52, "vhm.workout.avg.vertical_oscillation.cm"},
    {53, "vhm.workout.segment.avg.vertical_oscillation.cm"},
    {54, "vhm.workout.vertical_ratio"},
    {55, "vhm.workout.avg.vertical_ratio"},
    {56, "vhm.workout.segment.avg.vertical_ratio"},
    {57, "vhm.workout.stride_length.m"},
    {58, "vhm.workout.avg.stride_length.m"},
    {59, "vhm.workout.segment.avg.stride_length.m"},
    {60, "oem.day.cardio_load"},
    {61, "oem.workout.cardio_load"},
    {62, "oem.workout.segment.cardio_load"},
    {63, "vhm.workout.avg.steps_per_minute"},
    {64, "vhm.workout.segment.avg.steps_per_minute"},
    {65, "vhm.workout.segment.cals.total"},
};

// Ties a generic enum number from a report to the capability name built for it and to that name's
// binding id, with -1 for a name that has no id.
struct GenericRow {
    int value;
    const char* key;
    int id;
};
// The values must run from 0 without gaps, because a test uses them as indexes into the built
// list. Row 15 is the one whose name is reported as a capability but has no binding id. Thirteen
// binding keys have no row here, among them the "oem." keys, the tilt keys and the two activezone
// keys.
const GenericRow kGeneric[] = {
    {0, "time.hour24", 0},
    {1, "time.min", 1},
    {2, "time.sec", 2},
    {3, "time.msec", 29},
    {4, "time.epoch.sec", 37},
    {5, "time.epoch.ms", 38},
    {6, "vhm.hr.bpm", 3},
    {7, "vhm.hr.confidence", 22},
    {8, "vhm.hr.lkg.bpm", 25},
    {9, "vhm.day.steps", 5},
    {10, "vhm.workout.steps", 11},
    {11, "vhm.workout.segment.steps", 44},
    {12, "vhm.elevation.m", 4},
    {13, "vhm.day.elevation.gain.m", 10},
    {14, "vhm.workout.elevation.gain.m", 16},
    {15, "vhm.workout.segment.elevation.gain.m", -1},
    {16, "vhm.day.distance.m", 6},
    {17, "vhm.workout.distance.m", 12},
    {18, "vhm.workout.segment.distance.m", 43},
    {19, "vhm.day.cals.total", 7},
    {20, "vhm.day.cals.active", 8},
    {21, "vhm.day.cals.bmr", 9},
    {22, "vhm.workout.cals.total", 13},
    {23, "vhm.workout.cals.active", 14},
    {24, "vhm.workout.cals.bmr", 15},
    {25, "vhm.workout.segment.cals.total", 65},
    {26, "vhm.workout.elapsed.ms", 17},
    {27, "vhm.workout.segment.elapsed.ms", 40},
    {28, "vhm.workout.speed.current.mps", 18},
    {29, "vhm.workout.speed.avg.mps", 19},
    {30, "vhm.workout.segment.speed.avg.mps", 41},
    {31, "vhm.workout.pace.current.ms_per_km", 20},
    {32, "vhm.workout.pace.avg.ms_per_km", 21},
    {33, "vhm.workout.segment.pace.avg.ms_per_km", 42},
    {34, "vhm.workout.steps_per_minute", 26},
    {35, "vhm.workout.avg.steps_per_minute", 63},
    {36, "vhm.workout.segment.avg.steps_per_minute", 64},
    {37, "vhm.day.flights_of_stairs", 30},
    {38, "vhm.workout.flights_of_stairs", 31},
    {39, "vhm.workout.ground_contact_balance", 45},
    {40, "vhm.workout.avg.ground_contact_balance", 46},
    {41, "vhm.workout.segment.avg.ground_contact_balance", 47},
    {42, "vhm.workout.ground_contact_time.ms", 48},
    {43, "vhm.workout.avg.ground_contact_time.ms", 49},
    {44, "vhm.workout.segment.avg.ground_contact_time.ms", 50},
    {45, "vhm.workout.vertical_oscillation.cm", 51},
    {46, "vhm.workout.avg.vertical_oscillation.cm", 52},
    {47, "vhm.workout.segment.avg.vertical_oscillation.cm", 53},
    {48, "vhm.workout.vertical_ratio", 54},
    {49, "vhm.workout.avg.vertical_ratio", 55},
    {50, "vhm.workout.segment.avg.vertical_ratio", 56},
    {51, "vhm.workout.stride_length.m", 57},
    {52, "vhm.workout.avg.stride_length.m", 58},
    {53, "vhm.workout.segment.avg.stride_length.m", 59},
};

TEST(DeviceBinding, BindingKeyIds) {
    // Guards the table itself: a row lost by accident would shorten the loop below without failing
    // it.
    ASSERT_EQ(std::size(kBindingKeys), 66u);
    for (const BindingRow& row : kBindingKeys) {
        EXPECT_EQ(DeviceBinding::BindingStringToId(row.key), row.id) << row.key;
    }
    // These must all miss, which shows that the lookup compares the whole key exactly: a longer
    // key, another letter case, an empty string and a trailing space give -1. A custom layout
    // element name is not a binding key either.
    for (const char* key : {"vhm.workout.segment.elevation.gain.m", "time.hour24.digit1",
                            "Time.hour24", "", "time.hour24 ", "corvix.x-center-group"}) {
        EXPECT_EQ(DeviceBinding::BindingStringToId(key), -1) << key;
    }
}

TEST(DeviceBinding, CapabilityListFromAReport) {
    ASSERT_EQ(std::size(kGeneric), 54u);
    HardwareCapabilites all;
    for (const GenericRow& row : kGeneric) {
        // The generated method takes the enum type, hence the cast. All 54 values are added in
        // rising order, which the index check further down depends on.
        all.add_generic_metrics(static_cast<HardwareCapabilites::GenericMetrics>(row.value));
    }
    std::vector<Capability> list;
    DeviceBinding::BuildOffloadCapabilityList(all, list);
    ASSERT_EQ(list.size(), 54u);
    for (const GenericRow& row : kGeneric) {
        // The list keeps the order of the report, so the entry for value n stands at index n.
        EXPECT_EQ(list[row.value], (Capability{CapabilityKind::GENERIC_METRIC, row.key}));
        EXPECT_EQ(DeviceBinding::BindingStringToId(row.key), row.id) << row.key;
    }

    // The groups come out as generic, OEM, then custom. Within a group the order of the report and
    // its repeats are kept, so [9, 9] gives "vhm.day.steps" twice and custom [2, 0, 1] starts with
    // "background-bitmap".
    const std::string bytes =
        EncodeTest("Unpacked", "custom: [2, 0, 1] oem: [11, 0, 1, 12] generic: [9, 9]");
    HardwareCapabilites report;
    ASSERT_TRUE(report.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
    // The vector still holds the 54 entries from before, so the exact match below also proves that
    // the call replaces the contents instead of appending.
    DeviceBinding::BuildOffloadCapabilityList(report, list);
    EXPECT_THAT(
        list,
        ElementsAre(Capability{CapabilityKind::GENERIC_METRIC, "vhm.day.steps"},
                    Capability{CapabilityKind::GENERIC_METRIC, "vhm.day.steps"},
                    Capability{CapabilityKind::OEM_METRIC, "tilt.tilted"},
                    Capability{CapabilityKind::OEM_METRIC, "vhm.day.activezone.min"},
                    Capability{CapabilityKind::OEM_METRIC, "vhm.workout.activezone.min"},
                    Capability{CapabilityKind::OEM_METRIC, "tilt.factor"},
                    Capability{CapabilityKind::CUSTOM_LAYOUT_ELEMENT, "background-bitmap"},
                    Capability{CapabilityKind::CUSTOM_LAYOUT_ELEMENT, "corvix.x-center-group"},
                    Capability{CapabilityKind::CUSTOM_LAYOUT_ELEMENT, "experimental-arc-text"}));
    DeviceBinding::BuildOffloadCapabilityList(HardwareCapabilites(), list);
    EXPECT_TRUE(list.empty());
}

// Follows a report from the simulated MCU over the render channel, through the parser, to the
// finished capability list.
TEST(DeviceBinding, ReportReadFromTheMcu) {
    SimChannels sim;
    const std::string bytes = EncodeTest("Packed", "generic: [37, 38, 99] oem: [7]");
    sim.Core([&](McuCore& c) { c.SetCapabilityReport(Bytes(bytes.begin(), bytes.end())); });
    ASSERT_TRUE(sim.mcu.Inject(Device::kRender, {1, 2, 3}));  // stale, drained first
    // Gives the injected bytes time to become readable, so that the drain before the request finds
    // them. If they arrived later they would be mixed up with the answer.
    usleep(20 * 1000);
    LogCapture log(LogCapture::Echo::kSilent);
    HardwareCapabilites report;
    ASSERT_TRUE(RenderServiceRPC(&sim.render).GetHwCapabilities(&report));
    std::vector<Capability> list;
    DeviceBinding::BuildOffloadCapabilityList(report, list);
    // Four values were sent but three capabilities come out, because generic 99 is outside the
    // enum and is dropped by the parser.
    EXPECT_THAT(
        list,
        ElementsAre(Capability{CapabilityKind::GENERIC_METRIC, "vhm.day.flights_of_stairs"},
                    Capability{CapabilityKind::GENERIC_METRIC, "vhm.workout.flights_of_stairs"},
                    Capability{CapabilityKind::OEM_METRIC, "oem.day.move_score"}));
    // The logged size is that of the raw payload, dropped value included: 0A 03 25 26 63 12 01 07
    // makes 8 bytes.
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  "GetHwCapabilities: EmptyReadBuffer: 3 bytes read and discarded",
                  "GetHwCapabilities: successfully parsed " + std::to_string(bytes.size()) +
                      " bytes from MCU to hw capabilities"}));
}

}  // namespace
}  // namespace vendor::vantor_quorvel::displayoffload::implementation::testing
