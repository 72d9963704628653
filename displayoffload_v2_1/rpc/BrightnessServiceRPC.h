#pragma once

// Messages of the brightness device (protocol version 2): brightness curves,
// high-brightness mode and the panel's current brightness.

#include <cstdint>

#include "channel/SolvaneChannel.h"
#include "rpc/McuProtocol.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

class BrightnessServiceRPC {
  public:
    explicit BrightnessServiceRPC(SolvaneChannel* channel) : channel_(channel) {}
    virtual ~BrightnessServiceRPC() = default;

    virtual bool SetBrightnessConfiguration(const BrightnessConfiguration& config);
    virtual bool SetHBMConfiguration(const HBMConfiguration& config);
    // The panel's brightness DBV, or -1.
    virtual int32_t FetchDisplayBrightness();

  private:
    SolvaneChannel* channel_;
};

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
