#include "framebuffer/FramebufferReadback.h"

#include <log/log.h>

#include "rpc/DisplayServiceRPC.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

ServiceStatus ReadFramebufferFromMcu(SolvaneChannel& displayChannel,
                                     FramebufferAllocatorSource& allocatorSource,
                                     ServiceClock& clock,
                                     std::optional<FramebufferBitmap>& bitmap) {
    ALOGI("Requesting framebuffer from MCU");
    DisplayServiceRPC rpc(&displayChannel);
    ServiceStatus status = ServiceStatus::FAILED;
    bitmap.reset();
    if (!rpc.RequestFrameRender()) {
        ALOGE("Failed to retrieve framebuffer from MCU: render request failed");
    } else {
        const int64_t start = clock.MonotonicNs();
        bitmap = rpc.ReadFramebuffer(allocatorSource);
        const int64_t end = clock.MonotonicNs();
        if (bitmap) {
            ALOGI("Successfully retrieved %ux%u framebuffer bitmap from MCU in %f seconds",
                  bitmap->width, bitmap->height, static_cast<double>(end - start) / 1e9);
            status = ServiceStatus::SUCCESS;
        } else {
            ALOGE("Failed to retrieve framebuffer from MCU.");
        }
    }
    if (!rpc.Reset()) ALOGE("Failed to reset MCU display service");
    return status;
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
