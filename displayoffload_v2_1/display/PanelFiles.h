#pragma once

// The panel's sysfs files that beginRendering reads: the backlight brightness
// and the panel power state ("LP@30", "ON", ...).

#include <cstdint>
#include <string>
#include <string_view>

#include "rpc/McuProtocol.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

struct PanelState {
    DisplayMode mode = DisplayMode::Unknown;
    uint8_t refreshRate = 0;
};

// Mode by the first word found ("ON", "LP", "HBM", "OFF"), refresh rate after
// the first "@" or the mode's default.
PanelState ParsePanelState(std::string_view text);
// Reads at most 16 bytes of the power-state file; Unknown at 0 Hz on failure.
PanelState ReadPanelState(const std::string& path);
// Reads at most 4 bytes of the backlight file; 0 when it is unusable.
uint8_t ReadBacklightBrightness(const std::string& path);

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
