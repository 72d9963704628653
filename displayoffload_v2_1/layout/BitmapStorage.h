#pragma once

// The service's storage for the bitmaps the rendering library allocates while
// it builds a layout (background bitmaps); the packetizer reads them back.

#include <pictra/VxBitmapStorage.h>

#include <cstdint>
#include <map>
#include <vector>

namespace vendor::vantor_quorvel::displayoffload::implementation {

class BitmapStorage : public pictra::VxBitmapStorage {
  public:
    ~BitmapStorage() override = default;
    const pictra::VxBitmap* allocate(uint32_t id, uint16_t width, uint16_t height,
                                     pictra::VxColorInfo colorInfo) override;
    void release(const pictra::VxBitmap& bitmap) override;
    const pictra::VxBitmap* find(uint32_t id) const override;
    void reset() override;
    bool isEmpty() const override;
    const pictra::VxBitmap* first() const override;
    bool next(Iterator& it) const override;

  private:
    std::map<uint32_t, pictra::VxBitmap> bitmaps;
    std::map<uint32_t, std::vector<uint8_t>> buffers;
};

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
