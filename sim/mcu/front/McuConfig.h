#pragma once

// The simulated MCU's settings for the demo: its capability report, side
// channel version, brightness, the panel files' first contents and its
// metric snapshot, read from a small text file (see demo.conf).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/mcu/McuCore.h"

namespace sim::mcu {

struct McuConfig {
    std::vector<uint32_t> generic, oem, custom;
    uint32_t dorvoVersion = 1;
    int32_t brightnessDbv = 0;
    std::string panelState = "ON@60";
    std::string backlight = "128";
    std::array<uint8_t, kSnapshotSize> snapshot{};

    // The capability report as the firmware sends it (after the command byte).
    Bytes CapabilityReport() const;
};

// False with a line in *error on a malformed file.
bool LoadMcuConfig(const std::string& path, McuConfig* config, std::string* error);

}  // namespace sim::mcu
