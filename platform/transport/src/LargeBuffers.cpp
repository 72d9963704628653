// Message bodies run up to kMaxMessageBytes. Left to itself malloc serves
// each large one from fresh mmap()ed pages and unmaps them on free, so every
// large message (and every parcel or record buffer of that size) faults its
// pages in and clears them anew, at five times the cost of moving the bytes.
// Buffers up to the message limit come from the heap instead, and freed ones
// stay for reuse: what glibc does by itself once it has seen such a size
// freed, set up front when the transport is loaded.

#include <malloc.h>
#include <transport/Message.h>

namespace transport::detail {
namespace {

constexpr int kHeapUpTo = static_cast<int>(kMaxMessageBytes + (1u << 20));

const bool gLargeBuffersKept = [] {
    mallopt(M_MMAP_THRESHOLD, kHeapUpTo);
    mallopt(M_TRIM_THRESHOLD, 2 * kHeapUpTo);
    return true;
}();

}  // namespace
}  // namespace transport::detail
