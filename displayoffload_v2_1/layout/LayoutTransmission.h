#pragma once

// Sends a built layout to the MCU packet by packet, with a render sync after
// every 40th packet and after the last; a layout that serialises to the very
// packets the MCU last received in full only resumes rendering.

#include <pictra/VxBitmapStorage.h>
#include <pictra/VxLayout.h>

#include <cstdint>

#include "display/ServiceClock.h"
#include "rpc/RenderServiceRPC.h"
#include "util/ServiceStatus.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

constexpr uint32_t kPacketCacheSlots = 8192;
constexpr size_t kPacketSlotSize = 256;
constexpr uint32_t kPacketsPerRenderSync = 40;

class LayoutTransmission {
  public:
    explicit LayoutTransmission(ServiceClock& clock) : clock_(clock) {}

    ServiceStatus SendLayout(const pictra::VxLayout& layout,
                             const pictra::VxBitmapStorage& bitmapStorage,
                             RenderServiceRPC& render);
    void ClearLastSendComplete() { lastSendComplete = false; }

    uint32_t PacketCount() const { return packetCount; }
    bool LastSendComplete() const { return lastSendComplete; }

  private:
    ServiceClock& clock_;
    // Slot i: byte 0 the length of packet i, then its bytes.
    uint8_t packetCache[kPacketCacheSlots][kPacketSlotSize] = {};
    uint32_t packetCount = 0;
    bool lastSendComplete = false;
};

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
