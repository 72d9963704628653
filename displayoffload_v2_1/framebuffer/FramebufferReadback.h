#pragma once

// readFramebuffer's sequence: ask the MCU to render a frame, read it into
// shared memory, and reset the MCU's display service in every case.

#include <optional>

#include "channel/SolvaneChannel.h"
#include "display/ServiceClock.h"
#include "framebuffer/FramebufferMemory.h"
#include "util/ServiceStatus.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

// SUCCESS with the filled bitmap in `bitmap`, or FAILED with `bitmap` empty.
ServiceStatus ReadFramebufferFromMcu(SolvaneChannel& displayChannel,
                                     FramebufferAllocatorSource& allocatorSource,
                                     ServiceClock& clock, std::optional<FramebufferBitmap>& bitmap);

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
