#pragma once

// Where a layout's own bitmaps live. The user of the library implements it;
// the layout builder allocates through it and the packetizer reads it.

#include "pictra/VxTypes.h"

namespace pictra {

class VxBitmapStorage {
  public:
    using Iterator = const VxBitmap*;

    virtual ~VxBitmapStorage() = default;
    virtual const VxBitmap* allocate(uint32_t id, uint16_t width, uint16_t height,
                                     VxColorInfo colorInfo) = 0;
    virtual void release(const VxBitmap& bitmap) = 0;
    virtual const VxBitmap* find(uint32_t id) const = 0;
    virtual void reset() = 0;
    virtual bool isEmpty() const = 0;
    virtual const VxBitmap* first() const = 0;
    virtual bool next(Iterator& it) const = 0;
};

}  // namespace pictra
