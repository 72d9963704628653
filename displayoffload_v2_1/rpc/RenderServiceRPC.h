#pragma once

// Messages of the render device: time, layout packets, render control, the
// metric snapshot, render statistics and the capability report.

#include <sys/types.h>

#include <cstdint>

#include "channel/SolvaneChannel.h"
#include "hardware_capabilities.pb.h"
#include "rpc/McuProtocol.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

using display_offload::hardware_capabilities::HardwareCapabilites;

class RenderServiceRPC {
  public:
    explicit RenderServiceRPC(SolvaneChannel* channel) : channel_(channel) {}
    virtual ~RenderServiceRPC() = default;

    virtual bool SyncTime(uint32_t msSinceMidnight, int64_t unixTimeAtBootMs,
                          int64_t gmtOffsetSeconds);
    virtual bool SendRenderPacket(const uint8_t* data, size_t length);
    virtual bool Reset();
    virtual bool ReadSnapshot(PackedDataBindingSnapshot* destination);
    // One snapshot reply into `buffer`, with one second read for a bad one;
    // the byte count, or -1.
    virtual ssize_t ReadSnapshotPacket(uint8_t* buffer, size_t expectedLength, uint8_t index);
    virtual bool ReadRenderStats(RenderStats* destination);
    virtual bool RenderSync();
    virtual bool GetHwCapabilities(HardwareCapabilites* message);
    virtual bool Pause();
    virtual bool Resume();
    virtual bool WaitEndRenderingAck();

  private:
    bool Send(uint8_t command);

    SolvaneChannel* channel_;
};

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
