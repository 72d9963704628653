#pragma once

// A canvas over a caller's pixel buffer. It paints bitmaps through the
// current matrix (nearest sample, source colour type must match); other draws
// are not rasterised by this stand-in and leave the buffer as it is.

#include "pictra/VxCanvas.h"

namespace pictra {

class VxCpuSurface {
  public:
    VxCpuSurface(const VxImageInfo& info, size_t rowBytes, VxCanvasStateStorage* stateStorage,
                 void* buffer);
    VxCanvas* getCanvas() { return &canvas_; }

  private:
    class Canvas : public VxCanvas {
      public:
        Canvas(VxCpuSurface* surface, size_t depth) : VxCanvas(depth), surface_(surface) {}
        void drawRect(const VxRect&, const VxPaint&) override {}
        void drawRoundRect(const VxRect&, float, float, const VxPaint&) override {}
        void drawLine(float, float, float, float, const VxPaint&) override {}
        void drawArc(const VxRect&, float, float, bool, const VxPaint&) override {}
        void drawBitmap(const VxBitmap& bitmap, float x, float y, const VxPaint& paint) override;
        void drawTextBlob(const std::shared_ptr<VxTextBlob>&, float, float,
                          const VxPaint&) override {}

      private:
        VxCpuSurface* surface_;
    };

    VxImageInfo info_;
    size_t rowBytes_;
    uint8_t* buffer_;
    Canvas canvas_;
};

}  // namespace pictra
