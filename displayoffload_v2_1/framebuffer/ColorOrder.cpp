#include <cstring>

#include "framebuffer/FramebufferMemory.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

void SwapRedBlueOpaque(uint8_t* data, size_t size) {
    // One 32-bit load and store per element lets the compiler vectorise.
    const size_t count = size / 4;
    for (size_t i = 0; i < count; ++i) {
        uint32_t v;
        memcpy(&v, data + 4 * i, 4);
        v = ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu) | 0xFF000000u;
        memcpy(data + 4 * i, &v, 4);
    }
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
