#pragma once

// Stand-in for the display-configuration library: conversions between the
// client's brightness scale (0.0 to 1.0) and the panel's DBV values, from
// built-in piecewise-linear panel tables. One instance per process.

namespace vendor::vantor::wearable::display::common {

class DisplayConfig {
  public:
    // The process-wide instance, created on first use.
    static DisplayConfig& getInstance();

    // Loads the panel tables; true when the conversions can be used.
    bool initialize();

    // Set by initialize(): the conversions below are meaningful.
    bool isValid = false;

    unsigned int getNormalDbv(double brightness) const;
    unsigned int getDozeDbv(double brightness) const;
    double getNormalBrightness(unsigned int dbv) const;

    // Test switch: makes the next initialize() calls fail as with missing panel data.
    static void setInitializeFailsForTesting(bool fails);

  private:
    DisplayConfig() = default;
};

}  // namespace vendor::vantor::wearable::display::common
