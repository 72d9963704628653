/*
 * Provides matrix arithmetic, pixel element sizes and channel swapping, plus two process-wide
 * atomics: the bitmap id counter and the abort hook.
 */
#include "pictra/VxTypes.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pictra {

VxMatrix& VxMatrix::setConcat(const VxMatrix& a, const VxMatrix& b) {
    // The product is built in a temporary so that a or b may be this matrix itself.
    VxMatrix r;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            float s = 0;
            for (int k = 0; k < 3; ++k) s += a.m[row * 3 + k] * b.m[k * 3 + col];
            r.m[row * 3 + col] = s;
        }
    }
    *this = r;
    return *this;
}

bool VxMatrix::isIdentity() const {
    static const VxMatrix kIdentity;
    for (int i = 0; i < 9; ++i) {
        if (m[i] != kIdentity.m[i]) return false;
    }
    return true;
}

bool VxMatrix::invertAffine(VxMatrix* out) const {
    if (m[kPersp0] != 0 || m[kPersp1] != 0 || m[kPersp2] != 1) return false;
    // Computed in double to limit rounding; a determinant close to zero is refused. Scale 2 with x
    // translation 10 inverts to scale 0.5 and translation -5.
    const double det = double(m[kScaleX]) * m[kScaleY] - double(m[kSkewX]) * m[kSkewY];
    if (std::fabs(det) < 1e-12) return false;
    const double a = m[kScaleY] / det, b = -m[kSkewX] / det, c = -m[kSkewY] / det,
                 d = m[kScaleX] / det;
    const double tx = -(a * m[kTransX] + b * m[kTransY]);
    const double ty = -(c * m[kTransX] + d * m[kTransY]);
    *out = MakeAll(float(a), float(b), float(tx), float(c), float(d), float(ty), 0, 0, 1);
    return true;
}

VxPoint VxMatrix::mapPoint(float x, float y) const {
    // The perspective row is ignored, so results are right for affine matrices.
    return {m[kScaleX] * x + m[kSkewX] * y + m[kTransX],
            m[kSkewY] * x + m[kScaleY] * y + m[kTransY]};
}

int VxBytesPerElement(VxColorInfo colorType) {
    if (colorType == 1) return 1;
    if (colorType == 2 || colorType == 3) return 2;
    if (colorType >= 4 && colorType <= 7) return 4;
    return 0;
}

void VxOpts::RGBA_to_BGRA(uint32_t* dst, const uint32_t* src, int count) {
    for (int i = 0; i < count; ++i) {
        const uint32_t v = src[i];
        // Swaps the lowest and third bytes and keeps the other two: 0x11223344 becomes 0x11443322.
        dst[i] = (v & 0xff00ff00u) | ((v & 0xffu) << 16) | ((v >> 16) & 0xffu);
    }
}

namespace {
std::atomic<uint32_t> gLastBitmapId{0};
std::atomic<VxAbortHook> gAbortHook{nullptr};
}  // namespace

uint32_t VxBitmapAssignId(uint32_t id) {
    if (id == 0) return ++gLastBitmapId;
    uint32_t seen = gLastBitmapId.load();
    // A failed exchange reloads seen, so the loop ends once the counter is at least id, whichever
    // thread raised it. With the counter at 5, id 15 raises it to 15 and id 3 leaves it alone.
    while (seen < id && !gLastBitmapId.compare_exchange_weak(seen, id)) {
    }
    return id;
}

void vx_abort_handler(const char* reason) {
    if (VxAbortHook hook = gAbortHook.load()) {
        // With a hook set the process is not aborted, so control returns to the caller.
        hook(reason);
        return;
    }
    fprintf(stderr, "pictra: %s\n", reason);
    abort();
}

VxAbortHook vx_set_abort_hook(VxAbortHook hook) { return gAbortHook.exchange(hook); }

}  // namespace pictra
