/*
 * Drives one framebuffer read-back over a DisplayServiceRPC and offers it in two shapes. The
 * callback overload requests a render, reads the pixels only if that request succeeded, answers,
 * and then resets the display service. The other overload wraps it with a lambda that moves the
 * outcome into its own out parameter.
 */
#include "framebuffer/FramebufferReadback.h"

#include <log/log.h>

#include "rpc/DisplayServiceRPC.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

void ReadFramebufferFromMcu(SolvaneChannel& displayChannel,
                            FramebufferAllocatorSource& allocatorSource, ServiceClock& clock,
                            const FramebufferAnswer& answer) {
    ALOGI("Requesting framebuffer from MCU");
    DisplayServiceRPC rpc(&displayChannel);
    std::optional<FramebufferBitmap> bitmap;
    if (!rpc.RequestFrameRender()) {
        ALOGE("Failed to retrieve framebuffer from MCU: render request failed");
        answer(ServiceStatus::FAILED, bitmap);
    } else {
        // The timing covers ReadFramebuffer alone, not the render request; a difference of
        // 250000000 ns is logged as 0.25 seconds.
        const int64_t start = clock.MonotonicNs();
        bitmap = rpc.ReadFramebuffer(allocatorSource);
        const int64_t end = clock.MonotonicNs();
        if (bitmap) {
            ALOGI("Successfully retrieved %ux%u framebuffer bitmap from MCU in %f seconds",
                  bitmap->width, bitmap->height, static_cast<double>(end - start) / 1e9);
            answer(ServiceStatus::SUCCESS, bitmap);
        } else {
            ALOGE("Failed to retrieve framebuffer from MCU.");
            answer(ServiceStatus::FAILED, bitmap);
        }
    }
    if (!rpc.Reset()) ALOGE("Failed to reset MCU display service");
}

ServiceStatus ReadFramebufferFromMcu(SolvaneChannel& displayChannel,
                                     FramebufferAllocatorSource& allocatorSource,
                                     ServiceClock& clock,
                                     std::optional<FramebufferBitmap>& bitmap) {
    ServiceStatus result = ServiceStatus::FAILED;
    bitmap.reset();
    // The callback overload runs the answer before it returns, so the lambda may capture these
    // locals by reference and result is set by the time it is returned.
    ReadFramebufferFromMcu(displayChannel, allocatorSource, clock,
                           [&](ServiceStatus status, std::optional<FramebufferBitmap>& read) {
                               result = status;
                               bitmap = std::move(read);
                           });
    return result;
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
