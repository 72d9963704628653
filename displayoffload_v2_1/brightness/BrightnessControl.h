/*
 * Declares the brightness interface, whose object holds just two references and caches no
 * brightness or curve between calls. The methods are virtual, so a subclass can replace them.
 * Integer methods use panel values, float ones the client's scale.
 */
#pragma once

// Brightness while the MCU drives the panel: fetching its current value and
// sending the ambient-light curves and high-brightness-mode settings.

#include <cstdint>

#include "channel/SolvaneChannel.h"
#include "util/ServiceStatus.h"
#include "util/Span.h"
#include "vendor/vantor/wearable/display/common/DisplayConfig.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

using ::vendor::vantor::wearable::display::common::DisplayConfig;

// No member has a default, so a plain local variable starts indeterminate; fill in every field
// before passing it on.
struct HighBrightnessSettings {
    bool enable;
    uint32_t entryLux;
    uint32_t exitLux;
    uint32_t timeout;
    float dutyCycle;
};

class BrightnessControl {
  public:
    BrightnessControl(SolvaneChannel& channel, DisplayConfig& config)
        : channel_(channel), config_(config) {}
    virtual ~BrightnessControl() = default;

    // Both fetches set `brightnessFetched` as the display control expects.
    virtual int32_t FetchDisplayBrightnessValue(bool& brightnessFetched);
    // NaN signals failure, with the flag left untouched.
    virtual float FetchDisplayBrightnessValueFloat(bool& brightnessFetched);
    // Both curves need exactly one more point than luxLevels.
    virtual ServiceStatus SetBrightnessConfiguration(bool ttbEnable, bool auxFlag,
                                                     uint32_t ttbValue, Span<uint16_t> luxLevels,
                                                     Span<uint16_t> aodCurve,
                                                     Span<uint16_t> nbmCurve);
    // The normal curve needs at least as many points as the doze curve.
    virtual ServiceStatus SetBrightnessConfigurationFloat(bool ttbEnable, bool auxFlag,
                                                          uint32_t ttbValue, Span<float> aodLux,
                                                          Span<float> nbmLux,
                                                          Span<float> aodBrightness,
                                                          Span<float> nbmBrightness);
    virtual ServiceStatus SetHBMConfiguration(const HighBrightnessSettings& settings);

  private:
    // Neither object is owned, so both must outlive this one.
    SolvaneChannel& channel_;
    DisplayConfig& config_;
};

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
