/*
 * Encodes the layout once in the constructor, then hands the bytes out in order, with offset_
 * marking the next unsent byte. If encoding fails, nextPacket() delivers nothing.
 */
#include "pictra/VxLayoutPacketizer.h"

#include <algorithm>
#include <cstring>

#include "pictra/LayoutStream.h"

namespace pictra {

VxLayoutPacketizer::VxLayoutPacketizer(const VxLayout& layout,
                                       const VxBitmapStorage& bitmapStorage) {
    ok_ = stream::Encode(layout, bitmapStorage, &stream_);
}

bool VxLayoutPacketizer::nextPacket(Packet& packet) {
    packet.length = 0;
    if (!ok_ || offset_ >= stream_.size() || packet.buffer == nullptr || packet.capacity == 0) {
        return false;
    }
    // The last packet is shorter when the remaining bytes do not fill it.
    const size_t n = std::min({packet.capacity, kVxPacketCapacity, stream_.size() - offset_});
    memcpy(packet.buffer, stream_.data() + offset_, n);
    offset_ += n;
    packet.length = n;
    return true;
}

}  // namespace pictra
