#include "framebuffer/FramebufferMemory.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

void SwapRedBlueOpaque(uint8_t* data, size_t size) {
    const size_t count = size / 4;
    for (size_t i = 0; i < count; ++i) {
        uint8_t* element = data + 4 * i;
        const uint8_t blue = element[0];
        element[0] = element[2];
        element[2] = blue;
        element[3] = 0xFF;
    }
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
