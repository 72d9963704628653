/*
 * Draws bitmaps into a caller-supplied pixel buffer by walking the destination pixels and looking
 * each one up in the source through the inverse of the canvas matrix. Matching pixels are copied
 * byte for byte, so the paint has no effect.
 */
#include "pictra/VxCpuSurface.h"

#include <cmath>
#include <cstring>

namespace pictra {

VxCpuSurface::VxCpuSurface(const VxImageInfo& info, size_t rowBytes,
                           VxCanvasStateStorage* stateStorage, void* buffer)
    : info_(info),
      rowBytes_(rowBytes),
      buffer_(static_cast<uint8_t*>(buffer)),
      canvas_(this, stateStorage != nullptr ? stateStorage->depth : 1) {}

void VxCpuSurface::Canvas::drawBitmap(const VxBitmap& bitmap, float x, float y, const VxPaint&) {
    const VxImageInfo& info = surface_->info_;
    const int bpe = VxBytesPerElement(info.colorType);
    if (bpe == 0 || bitmap.colorType != info.colorType || bitmap.address == nullptr) return;
    VxMatrix m = getTotalMatrix();
    m.setConcat(m, VxMatrix::MakeTrans(x, y));
    VxMatrix inverse;
    if (!m.invertAffine(&inverse)) return;
    const auto* src = static_cast<const uint8_t*>(bitmap.address);
    for (int dy = 0; dy < info.height; ++dy) {
        uint8_t* row = surface_->buffer_ + size_t(dy) * surface_->rowBytes_;
        for (int dx = 0; dx < info.width; ++dx) {
            // Samples at the pixel centre: under a plain shift of x = 10, dx = 12 maps to 2.5 and
            // reads column 2. Flooring turns -0.5 into -1, which the bounds check rejects.
            const VxPoint s = inverse.mapPoint(dx + 0.5f, dy + 0.5f);
            const long sx = std::lround(std::floor(s.x)), sy = std::lround(std::floor(s.y));
            if (sx < 0 || sy < 0 || sx >= bitmap.width || sy >= bitmap.height) continue;
            memcpy(row + size_t(dx) * bpe, src + size_t(sy) * bitmap.rowBytes + size_t(sx) * bpe,
                   bpe);
        }
    }
}

}  // namespace pictra
