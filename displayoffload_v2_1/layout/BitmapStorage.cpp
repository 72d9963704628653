/*
 * Keeps pixel buffers and their bitmap descriptors in two maps under the same id. Allocation fills
 * both, and release and reset clear both, so a descriptor never outlives its pixels here.
 * Iteration follows ascending id, starting with first and stepping with next, which reads the id
 * out of the current bitmap.
 */
#include "layout/BitmapStorage.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

const pictra::VxBitmap* BitmapStorage::allocate(uint32_t id, uint16_t width, uint16_t height,
                                                pictra::VxColorInfo colorInfo) {
    const uint32_t rowBytes = static_cast<uint32_t>(pictra::VxBytesPerElement(colorInfo)) * width;
    std::vector<uint8_t>& buffer = buffers[id];
    // Pixels start at zero, also when an id is allocated again. Widening before the multiplication
    // avoids 32-bit wrap where size_t is 64 bits: 65535 rows of 262140 bytes exceed 4 GiB.
    buffer.assign(size_t{rowBytes} * height, 0);
    pictra::VxBitmap& bitmap = bitmaps[id];
    bitmap = {buffer.data(), rowBytes, width, height, colorInfo, pictra::VxBitmapAssignId(id)};
    return &bitmap;
}

void BitmapStorage::release(const pictra::VxBitmap& bitmap) {
    const uint32_t id = bitmap.id;  // the argument may live in the map
    bitmaps.erase(id);
    buffers.erase(id);
}

const pictra::VxBitmap* BitmapStorage::find(uint32_t id) const {
    auto it = bitmaps.find(id);
    return it == bitmaps.end() ? nullptr : &it->second;
}

void BitmapStorage::reset() {
    bitmaps.clear();
    buffers.clear();
}

bool BitmapStorage::isEmpty() const { return bitmaps.empty(); }

const pictra::VxBitmap* BitmapStorage::first() const {
    return bitmaps.empty() ? nullptr : &bitmaps.begin()->second;
}

bool BitmapStorage::next(Iterator& it) const {
    if (bitmaps.empty() || it == nullptr) {
        it = nullptr;
        return false;
    }
    // With ids 3 and 7 stored, stepping from 3 gives 7, and stepping from 7 gives null and false.
    auto n = bitmaps.upper_bound(it->id);
    it = n == bitmaps.end() ? nullptr : &n->second;
    return it != nullptr;
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
