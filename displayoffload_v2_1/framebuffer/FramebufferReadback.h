#pragma once

// readFramebuffer's sequence: ask the MCU to render a frame, read it into
// shared memory, hand the outcome over, and reset the MCU's display service in
// every case.

#include <functional>
#include <optional>

#include "channel/SolvaneChannel.h"
#include "display/ServiceClock.h"
#include "framebuffer/FramebufferMemory.h"
#include "util/ServiceStatus.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

// Called once with SUCCESS and the filled bitmap, or FAILED and no bitmap; it
// may take the bitmap over.
using FramebufferAnswer = std::function<void(ServiceStatus, std::optional<FramebufferBitmap>&)>;

// `answer` runs before the display reset, so the caller's reply does not wait
// for it.
void ReadFramebufferFromMcu(SolvaneChannel& displayChannel,
                            FramebufferAllocatorSource& allocatorSource, ServiceClock& clock,
                            const FramebufferAnswer& answer);

// SUCCESS with the filled bitmap in `bitmap`, or FAILED with `bitmap` empty.
ServiceStatus ReadFramebufferFromMcu(SolvaneChannel& displayChannel,
                                     FramebufferAllocatorSource& allocatorSource,
                                     ServiceClock& clock, std::optional<FramebufferBitmap>& bitmap);

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
