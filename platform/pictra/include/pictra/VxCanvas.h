#pragma once

// A canvas keeps the current matrix and a bounded save stack; what a draw does
// is its subclass's: the layout builder records ops, the CPU surface paints.

#include <memory>
#include <vector>

#include "pictra/VxTypeface.h"
#include "pictra/VxTypes.h"

namespace pictra {

// Room for saved canvas states; the CPU surface's holds one.
struct VxCanvasStateStorage {
    explicit VxCanvasStateStorage(size_t depth = 1) : depth(depth) {}
    size_t depth;
};

class VxCanvas {
  public:
    explicit VxCanvas(size_t saveDepth) : saveDepth_(saveDepth) {}
    virtual ~VxCanvas() = default;

    void save();
    void restore();
    int saveCount() const { return static_cast<int>(stack_.size()); }
    // current = current x m
    void concat(const VxMatrix& m);
    void translate(float dx, float dy) { concat(VxMatrix::MakeTrans(dx, dy)); }
    void setMatrix(const VxMatrix& m) { matrix_ = m; }
    const VxMatrix& getTotalMatrix() const { return matrix_; }

    virtual void drawRect(const VxRect& rect, const VxPaint& paint) = 0;
    virtual void drawRoundRect(const VxRect& rect, float rx, float ry, const VxPaint& paint) = 0;
    virtual void drawLine(float x0, float y0, float x1, float y1, const VxPaint& paint) = 0;
    virtual void drawArc(const VxRect& oval, float startAngle, float sweepAngle, bool useCenter,
                         const VxPaint& paint) = 0;
    virtual void drawBitmap(const VxBitmap& bitmap, float x, float y, const VxPaint& paint) = 0;
    virtual void drawTextBlob(const std::shared_ptr<VxTextBlob>& blob, float x, float y,
                              const VxPaint& paint) = 0;

  protected:
    virtual void onSave() {}
    virtual void onRestore() {}
    virtual void onConcat(const VxMatrix&) {}

  private:
    size_t saveDepth_;
    VxMatrix matrix_;
    std::vector<VxMatrix> stack_;
};

}  // namespace pictra
