/*
 * Maps between metric names and the two numberings used for them: built-in binding ids, and the
 * values found in a hardware capability report. All tables are filled once into a single shared
 * object that both public functions only read. One function resolves a binding string to its id;
 * the other turns a report into a list of named capabilities, handling generic metrics, OEM
 * metrics and custom layout elements in that order.
 */
#include "capability/DeviceBinding.h"

#include <unordered_map>

#include "oem_metrics.pb.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {
namespace {

using display_offload::oem_metrics::CustomLayoutElementBindingKeys;
using display_offload::oem_metrics::OemMetricsBindingKeys;

// The maps hold views into the two message members, so a copied Tables would still point into the
// original. Use it by reference through GetTables, and do not modify the messages after
// construction.
struct Tables {
    // The OEM keys and element names are the defaults of these instances'
    // fields; the maps keep views of those strings, so they live as long.
    OemMetricsBindingKeys oem;
    // Declared ahead of the maps, so both messages exist before the maps are filled and are
    // destroyed after them.
    CustomLayoutElementBindingKeys custom;
    std::unordered_map<std::string_view, DeviceBinding::BuiltinMetric> bindingIds;
    std::unordered_map<int, std::string_view> generic;
    std::unordered_map<int, std::string_view> oemNames;
    std::unordered_map<int, std::string_view> customNames;

    Tables() {
        const std::string_view keys[DeviceBinding::kBuiltinMetricCount] = {
            "time.hour24",
            "time.min",
            "time.sec",
            "vhm.hr.bpm",
            "vhm.elevation.m",
            "vhm.day.steps",
            "vhm.day.distance.m",
            "vhm.day.cals.total",
            "vhm.day.cals.active",
            "vhm.day.cals.bmr",
            "vhm.day.elevation.gain.m",
            "vhm.workout.steps",
            "vhm.workout.distance.m",
            "vhm.workout.cals.total",
            "vhm.workout.cals.active",
            "vhm.workout.cals.bmr",
            "vhm.workout.elevation.gain.m",
            "vhm.workout.elapsed.ms",
            "vhm.workout.speed.current.mps",
            "vhm.workout.speed.avg.mps",
            "vhm.workout.pace.current.ms_per_km",
            "vhm.workout.pace.avg.ms_per_km",
            "vhm.hr.confidence",
            oem.day_activezone_min(),
            oem.workout_activezone_min(),
            "vhm.hr.lkg.bpm",
            "vhm.workout.steps_per_minute",
            oem.tilt_tilted(),
            oem.tilt_factor(),
            "time.msec",
            "vhm.day.flights_of_stairs",
            "vhm.workout.flights_of_stairs",
            oem.workout_hrzones_belowzone_sec(),
            oem.workout_hrzones_fatburnzone_sec(),
            oem.workout_hrzones_cardiozone_sec(),
            oem.workout_hrzones_peakzone_sec(),
            oem.workout_hrzones_customzone_sec(),
            "time.epoch.sec",
            "time.epoch.ms",
            oem.day_move_score(),
            "vhm.workout.segment.elapsed.ms",
            "vhm.workout.segment.speed.avg.mps",
            "vhm.workout.segment.pace.avg.ms_per_km",
            "vhm.workout.segment.distance.m",
            "vhm.workout.segment.steps",
            "vhm.workout.ground_contact_balance",
            "vhm.workout.avg.ground_contact_balance",
            "vhm.workout.segment.avg.ground_contact_balance",
            "vhm.workout.ground_contact_time.ms",
            "vhm.workout.avg.ground_contact_time.ms",
            "vhm.workout.segment.avg.ground_contact_time.ms",
            "vhm.workout.vertical_oscillation.cm",
            "vhm.workout.avg.vertical_oscillation.cm",
            "vhm.workout.segment.avg.vertical_oscillation.cm",
            "vhm.workout.vertical_ratio",
            "vhm.workout.avg.vertical_ratio",
            "vhm.workout.segment.avg.vertical_ratio",
            "vhm.workout.stride_length.m",
            "vhm.workout.avg.stride_length.m",
            "vhm.workout.segment.avg.stride_length.m",
            oem.day_cardio_load(),
            oem.workout_cardio_load(),
            oem.workout_segment_cardio_load(),
            "vhm.workout.avg.steps_per_minute",
            "vhm.workout.segment.avg.steps_per_minute",
            "vhm.workout.segment.cals.total",
        };
        // A key's position in the array is its id, so inserting or reordering entries renumbers
        // every later metric. More keys than kBuiltinMetricCount would not compile, but too few
        // would leave empty keys at the end. The order has to match the BuiltinMetric enumeration.
        for (int id = 0; id < DeviceBinding::kBuiltinMetricCount; ++id) {
            bindingIds.emplace(keys[id], static_cast<DeviceBinding::BuiltinMetric>(id));
        }

        // Generic capability values in the report's numbering; the ids above
        // follow another order.
        const std::string_view genericKeys[] = {
            "time.hour24",
            "time.min",
            "time.sec",
            "time.msec",
            "time.epoch.sec",
            "time.epoch.ms",
            "vhm.hr.bpm",
            "vhm.hr.confidence",
            "vhm.hr.lkg.bpm",
            "vhm.day.steps",
            "vhm.workout.steps",
            "vhm.workout.segment.steps",
            "vhm.elevation.m",
            "vhm.day.elevation.gain.m",
            "vhm.workout.elevation.gain.m",
            "vhm.workout.segment.elevation.gain.m",
            "vhm.day.distance.m",
            "vhm.workout.distance.m",
            "vhm.workout.segment.distance.m",
            "vhm.day.cals.total",
            "vhm.day.cals.active",
            "vhm.day.cals.bmr",
            "vhm.workout.cals.total",
            "vhm.workout.cals.active",
            "vhm.workout.cals.bmr",
            "vhm.workout.segment.cals.total",
            "vhm.workout.elapsed.ms",
            "vhm.workout.segment.elapsed.ms",
            "vhm.workout.speed.current.mps",
            "vhm.workout.speed.avg.mps",
            "vhm.workout.segment.speed.avg.mps",
            "vhm.workout.pace.current.ms_per_km",
            "vhm.workout.pace.avg.ms_per_km",
            "vhm.workout.segment.pace.avg.ms_per_km",
            "vhm.workout.steps_per_minute",
            "vhm.workout.avg.steps_per_minute",
            "vhm.workout.segment.avg.steps_per_minute",
            "vhm.day.flights_of_stairs",
            "vhm.workout.flights_of_stairs",
            "vhm.workout.ground_contact_balance",
            "vhm.workout.avg.ground_contact_balance",
            "vhm.workout.segment.avg.ground_contact_balance",
            "vhm.workout.ground_contact_time.ms",
            "vhm.workout.avg.ground_contact_time.ms",
            "vhm.workout.segment.avg.ground_contact_time.ms",
            "vhm.workout.vertical_oscillation.cm",
            "vhm.workout.avg.vertical_oscillation.cm",
            "vhm.workout.segment.avg.vertical_oscillation.cm",
            "vhm.workout.vertical_ratio",
            "vhm.workout.avg.vertical_ratio",
            "vhm.workout.segment.avg.vertical_ratio",
            "vhm.workout.stride_length.m",
            "vhm.workout.avg.stride_length.m",
            "vhm.workout.segment.avg.stride_length.m",
        };
        // Here too the position is the value, but in the report's numbering: "time.msec" is 3 in
        // this table and 29 among the binding ids, and "vhm.hr.bpm" is 6 here and 3 there. The two
        // numbers must not be mixed.
        for (size_t v = 0; v < std::size(genericKeys); ++v) {
            generic.emplace(static_cast<int>(v), genericKeys[v]);
        }

        // OEM values 0 and 1 are crossed against the field numbers 2 and 1.
        const std::string_view oemKeys[] = {
            oem.day_activezone_min(),
            oem.workout_activezone_min(),
            oem.workout_hrzones_belowzone_sec(),
            oem.workout_hrzones_fatburnzone_sec(),
            oem.workout_hrzones_cardiozone_sec(),
            oem.workout_hrzones_peakzone_sec(),
            oem.workout_hrzones_customzone_sec(),
            oem.day_move_score(),
            oem.day_cardio_load(),
            oem.workout_cardio_load(),
            oem.workout_segment_cardio_load(),
            oem.tilt_tilted(),
            oem.tilt_factor(),
        };
        // OEM values start again from 0, so 0 means the day active-zone metric here and
        // "time.hour24" in the generic table. This is why each kind has a map of its own.
        for (size_t v = 0; v < std::size(oemKeys); ++v) {
            oemNames.emplace(static_cast<int>(v), oemKeys[v]);
        }

        customNames.emplace(0, custom.x_center_group());
        customNames.emplace(1, custom.experimental_arc_text());
        customNames.emplace(2, custom.background_bitmap());
    }
};

// The function-local static is built on first use and exactly once, even with several threads
// calling, so static initialisers in other files can call this whatever the initialisation order.
// The object is never deleted, which keeps the views usable while the process exits.
const Tables& GetTables() {
    static const Tables* tables = new Tables();  // read-only for the whole process
    return *tables;
}

// Built during static initialisation, before the service's entry point runs.
[[maybe_unused]] const Tables& kBuiltAtStart = GetTables();

// Writes the named values to consecutive slots from `next` on and leaves `next` after the last one
// written, so successive calls continue where the previous one stopped. It does not grow the list:
// the caller must have made room for every value.
template <typename Values>
void Append(const Values& values, const std::unordered_map<int, std::string_view>& table,
            CapabilityKind kind, std::vector<Capability>& list, size_t& next) {
    for (int value : values) {
        auto it = table.find(value);
        // A value missing from the table is skipped without using up a slot, so no gap appears.
        // The name is copied into a string, so the list does not depend on the tables. Repeated
        // values give repeated entries.
        if (it != table.end()) list[next++] = {kind, std::string(it->second)};
    }
}

}  // namespace

// The match is exact and case-sensitive: "time.min" gives 1, and an unknown or empty key gives -1.
// Since 0 is a valid id ("time.hour24"), callers must test for a negative result, not for zero.
int DeviceBinding::BindingStringToId(std::string_view key) {
    const Tables& t = GetTables();
    auto it = t.bindingIds.find(key);
    return it == t.bindingIds.end() ? -1 : static_cast<int>(it->second);
}

// Replaces whatever the list held. Within each kind, the entries keep the order of the report.
void DeviceBinding::BuildOffloadCapabilityList(
    const display_offload::hardware_capabilities::HardwareCapabilites& capabilities,
    std::vector<Capability>& list) {
    const Tables& t = GetTables();
    // The sum of the three sizes is the most that can be written, so the indexed writes in Append
    // stay in range. A report with 3 generic, 2 OEM and 1 custom value gets 6 placeholder entries.
    list.assign(
        static_cast<size_t>(capabilities.generic_metrics_size() + capabilities.oem_metrics_size() +
                            capabilities.custom_layout_elements_size()),
        Capability{CapabilityKind::GENERIC_METRIC, {}});
    size_t next = 0;
    Append(capabilities.generic_metrics(), t.generic, CapabilityKind::GENERIC_METRIC, list, next);
    Append(capabilities.oem_metrics(), t.oemNames, CapabilityKind::OEM_METRIC, list, next);
    Append(capabilities.custom_layout_elements(), t.customNames,
           CapabilityKind::CUSTOM_LAYOUT_ELEMENT, list, next);
    // If one of those 6 values had no name, `next` would be 5 and the unused last slot would be
    // dropped. Without this step it would remain as a generic metric with an empty name.
    list.resize(next);  // every admitted value has a name; nothing is cut in practice
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
