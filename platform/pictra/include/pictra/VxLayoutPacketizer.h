#pragma once

// Cuts a layout's stream into packets by position: packet k holds stream
// bytes [capacity*k, capacity*k + capacity); none is empty. An unbuilt layout
// has an empty stream and is finished at once.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pictra/VxBitmapStorage.h"
#include "pictra/VxLayout.h"

namespace pictra {

constexpr size_t kVxPacketCapacity = 253;

struct Packet {
    uint8_t* buffer = nullptr;
    size_t capacity = 0;
    size_t length = 0;
};

class VxLayoutPacketizer {
  public:
    VxLayoutPacketizer(const VxLayout& layout, const VxBitmapStorage& bitmapStorage);
    // Fills packet.buffer with the next at most min(capacity, 253) bytes;
    // false when finished, the stream is broken or the capacity is 0.
    bool nextPacket(Packet& packet);
    bool finished() const { return !ok_ || offset_ >= stream_.size(); }
    const std::vector<uint8_t>& stream() const { return stream_; }

  private:
    std::vector<uint8_t> stream_;
    size_t offset_ = 0;
    bool ok_ = true;
};

}  // namespace pictra
