/*
 * Serialises a layout into a cache of packets, comparing each one with what its slot held, and
 * then either resumes rendering or resends everything. While lastSendComplete is true, the first
 * packetCount slots are what the renderer received in full, so a failure leaves it false and the
 * next call sends the whole layout. Serialising finishes before the first packet goes out.
 */
#include "layout/LayoutTransmission.h"

#include <log/log.h>
#include <pictra/VxLayoutPacketizer.h>

#include <cstring>

namespace vendor::vantor_quorvel::displayoffload::implementation {

ServiceStatus LayoutTransmission::SendLayout(const pictra::VxLayout& layout,
                                             const pictra::VxBitmapStorage& bitmapStorage,
                                             RenderServiceRPC& render) {
    uint8_t buffer[mcu::kRenderPacketMax] = {};
    pictra::VxLayoutPacketizer packetizer(layout, bitmapStorage);
    uint32_t count = 0;
    while (!packetizer.finished()) {
        // Tested before the next packet is made, so a layout of exactly 8192 packets passes and
        // only a further one fails.
        if (count == kPacketCacheSlots) {
            ALOGE("SendLayout failed; serialized data too large");
            lastSendComplete = false;
            return ServiceStatus::FAILED;
        }
        pictra::Packet packet{buffer, sizeof(buffer), 0};
        if (!packetizer.nextPacket(packet)) {
            ALOGE("SendLayout failed; error serializing packet");
            lastSendComplete = false;
            return ServiceStatus::FAILED;
        }
        uint8_t* slot = packetCache[count];
        // From the first mismatch on the flag is false, and the remaining packets are copied
        // without comparing.
        if (lastSendComplete &&
            (slot[0] != packet.length || memcmp(slot + 1, buffer, packet.length) != 0)) {
            lastSendComplete = false;
        }
        // While it matches, the slot already holds these bytes.
        if (!lastSendComplete) {
            slot[0] = static_cast<uint8_t>(packet.length);
            memcpy(slot + 1, buffer, packet.length);
        }
        ++count;
    }

    if (count == packetCount) {
        if (lastSendComplete) {
            ALOGI("SendLayout no differences detected");
            if (render.Resume()) return ServiceStatus::SUCCESS;
            ALOGE("SendLayout failed; render resume failed");
            lastSendComplete = false;
            return ServiceStatus::FAILED;
        }
    } else {
        // A shorter layout can match slot for slot, such as 8 packets equal to the first 8 of 10,
        // so a changed count alone forces a resend.
        packetCount = count;
        lastSendComplete = false;
    }

    if (!render.Reset()) {
        ALOGE("SendLayout failed; render reset failed");
        return ServiceStatus::FAILED;
    }
    const int64_t start = clock_.MonotonicNs();
    size_t bytes = 0;
    if (count != 0) {
        // k counts from 1 so that the modulo falls after a full group: 85 packets sync after 40
        // and 80, and the 5 left over get the final sync below; 80 packets need no final one.
        for (uint32_t k = 1; k <= count; ++k) {
            const uint8_t* slot = packetCache[k - 1];
            if (!render.SendRenderPacket(slot + 1, slot[0])) {
                ALOGE("SendLayout failed; packet send failed");
                return ServiceStatus::FAILED;
            }
            bytes += slot[0];
            if (k % kPacketsPerRenderSync == 0 && !render.RenderSync()) {
                ALOGE("SendLayout failed; render sync failed");
                return ServiceStatus::FAILED;
            }
        }
        if (count % kPacketsPerRenderSync != 0) {
            ALOGD("%u packets sent since last render sync, sending one final render sync.",
                  count % kPacketsPerRenderSync);
            if (!render.RenderSync()) {
                ALOGE("SendLayout failed; render sync failed");
                return ServiceStatus::FAILED;
            }
        }
    }
    lastSendComplete = true;
    ALOGI("SendLayout succeeded; Sent %zu bytes in %f sec", bytes,
          static_cast<double>(clock_.MonotonicNs() - start) / 1e9);
    return ServiceStatus::SUCCESS;
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
