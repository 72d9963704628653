/*
 * Allocates pixel surfaces with a zero-checked, overflow-checked and aligned buffer, which is
 * released with free to match aligned_alloc.
 */
#include <cstdlib>
#include <limits>

#include "minui/minui.h"

GRSurface::~GRSurface() = default;

void GRSurface::Free::operator()(uint8_t* p) const { std::free(p); }

std::unique_ptr<GRSurface> GRSurface::Create(size_t width, size_t height, size_t row_bytes,
                                             size_t pixel_bytes) {
    if (width == 0 || row_bytes == 0 || height == 0 || pixel_bytes == 0) return nullptr;
    constexpr size_t kMax = std::numeric_limits<uint32_t>::max();
    // Dividing the limit keeps the check itself from overflowing, as the products could.
    if (height > kMax / row_bytes || width > kMax / pixel_bytes) return nullptr;
    size_t size = row_bytes * height;
    // aligned_alloc expects a size that is a multiple of the alignment; 30 bytes become 32.
    size_t rounded =
        (size + kSurfaceDataAlignment - 1) / kSurfaceDataAlignment * kSurfaceDataAlignment;
    if (rounded > kMax) return nullptr;
    auto* bytes = static_cast<uint8_t*>(std::aligned_alloc(kSurfaceDataAlignment, rounded));
    if (!bytes) return nullptr;
    std::unique_ptr<GRSurface> surface(new GRSurface(width, height, row_bytes, pixel_bytes));
    surface->data_.reset(bytes);
    return surface;
}
