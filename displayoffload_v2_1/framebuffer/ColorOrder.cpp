#include "framebuffer/FramebufferMemory.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define WV_SWAP_HAS_SSSE3 1
#endif

namespace vendor::vantor_quorvel::displayoffload::implementation {

namespace {

void swapPlain(uint8_t* data, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        uint8_t* element = data + 4 * i;
        const uint8_t blue = element[0];
        element[0] = element[2];
        element[2] = blue;
        element[3] = 0xFF;
    }
}

#ifdef WV_SWAP_HAS_SSSE3
// Four elements per step: one byte shuffle swaps bytes 0 and 2 of each, one
// OR makes byte 3 opaque; the last elements go through the plain loop.
__attribute__((target("ssse3"))) void swapSsse3(uint8_t* data, size_t count) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        auto* p = reinterpret_cast<__m128i*>(data + 4 * i);
        __m128i v = _mm_loadu_si128(p);
        _mm_storeu_si128(p, _mm_or_si128(_mm_shuffle_epi8(v, order), opaque));
    }
    swapPlain(data + 4 * i, count - i);
}

bool cpuHasSsse3() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

}  // namespace

bool SwapRedBlueVectorPathAvailable() {
#ifdef WV_SWAP_HAS_SSSE3
    return cpuHasSsse3();
#else
    return false;
#endif
}

void SwapRedBlueOpaqueWith(SwapPath path, uint8_t* data, size_t size) {
    const size_t count = size / 4;
#ifdef WV_SWAP_HAS_SSSE3
    if (path == SwapPath::kVector && cpuHasSsse3()) {
        swapSsse3(data, count);
        return;
    }
#endif
    (void)path;
    swapPlain(data, count);
}

void SwapRedBlueOpaque(uint8_t* data, size_t size) {
    SwapRedBlueOpaqueWith(SwapPath::kVector, data, size);
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
