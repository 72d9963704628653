#pragma once

// Messages of the display device: panel ownership, display reset and the
// framebuffer read-back.

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "channel/SolvaneChannel.h"
#include "framebuffer/FramebufferMemory.h"
#include "rpc/McuProtocol.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

class DisplayServiceRPC {
  public:
    explicit DisplayServiceRPC(SolvaneChannel* channel) : channel_(channel) {}
    virtual ~DisplayServiceRPC() = default;

    virtual bool GiveControl();
    virtual bool TakeControl(const DisplaySyncData& data);
    virtual bool Reset();
    virtual std::optional<FramebufferInfo> GetFramebufferInfo();
    virtual bool RequestFrameRender();
    // Reads one framebuffer reply into `buffer` (255 bytes) after the caller
    // wrote its request; the byte count, or -1.
    virtual ssize_t ReadFramebufferPacket(uint8_t* buffer, const CommandHeader& expectedHeader,
                                          size_t expectedLength, uint16_t index);
    virtual std::optional<FramebufferBitmap> InitializeBitmap(const FramebufferInfo& info,
                                                              FramebufferAllocatorSource& source);
    // The whole frame, converted to red, green, blue, opaque alpha.
    virtual std::optional<FramebufferBitmap> ReadFramebuffer(FramebufferAllocatorSource& source);

  private:
    bool Send(uint8_t command);

    SolvaneChannel* channel_;
};

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
