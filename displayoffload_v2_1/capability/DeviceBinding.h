#pragma once

// The service's fixed vocabulary shared with the MCU firmware: binding key
// texts with their numeric ids, and the names of the capabilities the MCU
// reports.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hardware_capabilities.pb.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

// Which capability list an entry belongs to (the interface's values).
enum class CapabilityKind : uint32_t {
    GENERIC_METRIC = 0,
    OEM_METRIC = 1,
    CUSTOM_LAYOUT_ELEMENT = 2,
};

struct Capability {
    CapabilityKind kind;
    std::string name;
    bool operator==(const Capability& o) const { return kind == o.kind && name == o.name; }
};

class DeviceBinding {
  public:
    enum BuiltinMetric : uint16_t {};
    // Number of binding keys; also the id written for a key in no table.
    static constexpr int kBuiltinMetricCount = 66;

    // The id of exactly this key (0 to 65), or -1.
    static int BindingStringToId(std::string_view key);
    // Overwrites `list`: generic capabilities, then OEM ones, then custom
    // layout elements, each in the report's order.
    static void BuildOffloadCapabilityList(
        const display_offload::hardware_capabilities::HardwareCapabilites& capabilities,
        std::vector<Capability>& list);
};

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
