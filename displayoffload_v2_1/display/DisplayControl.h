#pragma once

// Moves the panel between the application processor and the MCU: the display
// mux, the MCU's take and give control, and the time sync that precedes them.

#include <string>

#include "channel/SolvaneChannel.h"
#include "display/DisplayMux.h"
#include "display/ServiceClock.h"
#include "util/ServiceStatus.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

// beginDisplayControl waits this long before handing the panel over.
constexpr uint32_t kDisplayControlDelayUs = 66600;

class DisplayControl {
  public:
    DisplayControl(DisplayMux& mux, SolvaneChannel& displayChannel, SolvaneChannel& renderChannel,
                   ServiceClock& clock)
        : mux_(mux), display_(displayChannel), render_(renderChannel), clock_(clock) {}
    virtual ~DisplayControl() = default;

    virtual ServiceStatus BeginDisplayControl();
    virtual void EndDisplayControl();
    // `brightnessFetched` is taken and cleared: the backlight is read only when
    // a client fetched the brightness since the last call.
    virtual ServiceStatus BeginRendering(bool& brightnessFetched, const std::string& backlightPath,
                                         const std::string& panelStatePath);
    virtual void EndRendering();
    virtual bool SyncTime();

  private:
    ServiceStatus FailRendering();

    DisplayMux& mux_;
    SolvaneChannel& display_;
    SolvaneChannel& render_;
    ServiceClock& clock_;
};

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
