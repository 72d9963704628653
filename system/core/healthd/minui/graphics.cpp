// The graphics core: one draw surface from a backend, a current colour,
// clears, blits and bitmap text, rotation in steps of 90 degrees, overscan.

#include "graphics.h"

#include <android-base/properties.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "graphics_drm.h"
#include "graphics_fbdev.h"

namespace {

// State shared by the gr_ functions below. gr_draw is borrowed from gr_backend and replaced on
// each flip, so a pointer to it must not be kept across gr_flip. It is null before a successful
// init and after a failed flip, which is why the entry points test it.
GRFont* gr_font = nullptr;
std::unique_ptr<MinuiBackend> gr_backend;
GRSurface* gr_draw = nullptr;
// Overscan margins in pixels along the panel's own axes, whatever the rotation; AddOverscan and
// the size getters swap them when the screen is turned sideways.
int overscan_offset_x = 0;
int overscan_offset_y = 0;
GRRotation rotation = GRRotation::NONE;
PixelFormat pixel_format = PixelFormat::UNKNOWN;
// All bits set is opaque white in each of the pixel layouts, so the start colour needs no pixel
// format.
uint32_t gr_current = ~0u;

bool Rotated() { return rotation == GRRotation::RIGHT || rotation == GRRotation::LEFT; }

// Drawing writes 4-byte pixels; another size is drawn only by the byte fill.
bool DrawableSurface() { return gr_draw && gr_draw->pixel_bytes == 4; }

// Bounds test in rotated space over the full surface, so callers add the overscan first. gr_draw
// must not be null. A 1080x2400 panel turned RIGHT or LEFT accepts x up to 2399 and y up to 1079.
bool Outside(int x, int y) {
    int w = Rotated() ? gr_draw->height : gr_draw->width;
    int h = Rotated() ? gr_draw->width : gr_draw->height;
    return x < 0 || y < 0 || x >= w || y >= h;
}

// Address of point (x, y) of the rotated space.
uint32_t* PixelAt(int x, int y) {
    auto* base = reinterpret_cast<uint32_t*>(gr_draw->data());
    // Rows may carry padding, so the stride comes from row_bytes rather than the width. It is
    // counted in pixels because base is a 4-byte pointer; callers check DrawableSurface first.
    const ptrdiff_t row = gr_draw->row_bytes / gr_draw->pixel_bytes;
    const int w = gr_draw->width;
    const int h = gr_draw->height;
    switch (rotation) {
        case GRRotation::RIGHT:
            // With a 1080-wide panel, (0, 0) lands on row 0, column 1079: the panel's top right
            // corner. Growing x walks down the panel and growing y walks left.
            return base + x * row + (w - 1 - y);
        case GRRotation::DOWN:
            return base + (h - 1 - y) * row + (w - 1 - x);
        case GRRotation::LEFT:
            return base + (h - 1 - x) * row + y;
        case GRRotation::NONE:
        default:
            return base + y * row + x;
    }
}

// Pointer step for one point to the right in rotated space: how much PixelAt changes when x grows
// by 1. The two switches must stay in agreement, or turned text and blits come out scrambled.
ptrdiff_t StepRight() {
    const ptrdiff_t row = gr_draw->row_bytes / gr_draw->pixel_bytes;
    switch (rotation) {
        case GRRotation::RIGHT:
            return row;
        case GRRotation::DOWN:
            return -1;
        case GRRotation::LEFT:
            return -row;
        default:
            return 1;
    }
}

// The same for y growing by 1; under RIGHT, PixelAt subtracts y from the column, hence -1.
ptrdiff_t StepDown() {
    const ptrdiff_t row = gr_draw->row_bytes / gr_draw->pixel_bytes;
    switch (rotation) {
        case GRRotation::RIGHT:
            return -1;
        case GRRotation::DOWN:
            return -row;
        case GRRotation::LEFT:
            return 1;
        default:
            return row;
    }
}

// Moves a caller's point past the margin. In a sideways rotation x runs along the panel's height,
// so it takes the vertical offset.
void AddOverscan(int* x, int* y) {
    *x += Rotated() ? overscan_offset_y : overscan_offset_x;
    *y += Rotated() ? overscan_offset_x : overscan_offset_y;
}

// Byte of the colour that holds alpha: the low byte for RGBA, else the high.
int AlphaShift() { return pixel_format == PixelFormat::RGBA ? 0 : 24; }

// Mixes each colour channel by weight g, from 0 (keep the pixel) to 255 (take the colour). With p
// = 0, c = 255 and g = 100 the channel becomes 100. Alpha is copied from the colour instead of
// mixed, so drawn pixels carry the current colour's alpha.
uint32_t Blend(uint32_t pixel, uint32_t colour, unsigned g) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t c = (colour >> shift) & 0xff;
        uint32_t p = (pixel >> shift) & 0xff;
        uint32_t v = shift == AlphaShift() ? c : (p * (255 - g) + c * g) / 255;
        out |= v << shift;
    }
    return out;
}

// Paints a coverage mask of one byte per pixel in the current colour. The mask is read row by row
// while dst moves by the rotated steps, so one loop serves all rotations. The caller has already
// checked that the whole rectangle fits.
void TextBlend(const uint8_t* src, int src_row_bytes, uint32_t* dst, int width, int height) {
    const unsigned alpha = (gr_current >> AlphaShift()) & 0xff;
    const ptrdiff_t right = StepRight();
    const ptrdiff_t down = StepDown();
    for (int j = 0; j < height; ++j) {
        const uint8_t* s = src + j * src_row_bytes;
        uint32_t* d = dst + j * down;
        for (int i = 0; i < width; ++i, d += right) {
            unsigned g = s[i];
            // Scales coverage by the colour's alpha: coverage 200 with alpha 128 gives 25600 / 255
            // = 100. Full alpha skips this and keeps the mask value.
            if (alpha < 255) g = g * alpha / 255;
            if (g == 255) {
                *d = gr_current;
            } else if (g > 0) {
                *d = Blend(*d, gr_current, g);
            }
        }
    }
}

// A name not in this list gives UNKNOWN, which gr_color packs in the same order as ABGR and RGBX.
PixelFormat FormatFromProperty() {
    std::string name = android::base::GetProperty("ro.minui.pixel_format", "");
    if (name == "ABGR_8888") return PixelFormat::ABGR;
    if (name == "RGBX_8888") return PixelFormat::RGBX;
    if (name == "BGRA_8888") return PixelFormat::BGRA;
    if (name == "ARGB_8888") return PixelFormat::ARGB;
    if (name == "RGBA_8888") return PixelFormat::RGBA;
    return PixelFormat::UNKNOWN;
}

GRRotation RotationFromProperty() {
    std::string name = android::base::GetProperty("ro.minui.default_rotation", "ROTATION_NONE");
    if (name == "ROTATION_RIGHT") return GRRotation::RIGHT;
    if (name == "ROTATION_DOWN") return GRRotation::DOWN;
    if (name == "ROTATION_LEFT") return GRRotation::LEFT;
    return GRRotation::NONE;
}

std::unique_ptr<MinuiBackend> CreateBackend(GraphicsBackend id) {
    switch (id) {
        case GraphicsBackend::DRM:
            return std::make_unique<MinuiBackendDrm>();
        case GraphicsBackend::FBDEV:
            return std::make_unique<MinuiBackendFbdev>();
        default:
            return nullptr;
    }
}

}  // namespace

// On success the caller owns the font and its texture; on an error *dest is left untouched. The
// texture is a grid of 96 glyph columns by 2 rows, regular above bold, so a 960x36 image gives
// glyphs of 10x18.
int gr_init_font(const char* name, GRFont** dest) {
    GRSurface* texture = nullptr;
    int result = res_create_alpha_surface(name, &texture);
    if (result < 0) return result;
    auto* font = new GRFont;
    font->texture = texture;
    font->char_width = texture->width / 96;
    font->char_height = texture->height / 2;
    *dest = font;
    return 0;
}

int gr_init() { return gr_init({GraphicsBackend::DRM, GraphicsBackend::FBDEV}); }

int gr_init(std::initializer_list<GraphicsBackend> backends) {
    // Drops the font, backend and settings of an earlier init, so calling gr_init again starts
    // from the defaults.
    gr_exit();
    // First: the image loaders depend on it.
    pixel_format = FormatFromProperty();

    // A missing font is not fatal: gr_font stays null, and gr_text draws nothing when handed a
    // null font.
    int result = gr_init_font("font", &gr_font);
    if (result != 0) {
        printf(
            "Failed to init font: %d, continuing graphic backend initialization without font "
            "file\n",
            result);
    }

    // Backends are tried in the caller's order and the first that yields a surface wins. One that
    // fails is destroyed at the end of its turn, which releases what it took before the next one
    // starts.
    for (GraphicsBackend id : backends) {
        std::unique_ptr<MinuiBackend> backend = CreateBackend(id);
        if (!backend) {
            printf("gr_init: minui_backend %d is a nullptr\n", static_cast<int>(id));
            continue;
        }
        gr_draw = backend->Init();
        if (gr_draw) {
            gr_backend = std::move(backend);
            break;
        }
    }
    if (!gr_draw) return -1;

    int percent = android::base::GetIntProperty("ro.minui.overscan_percent", 0);
    // Integer percent of each panel side, applied at both edges: 5 percent of 1080x2400 gives
    // offsets of 54 and 120.
    overscan_offset_x = gr_draw->width * percent / 100;
    overscan_offset_y = gr_draw->height * percent / 100;

    // With two buffers, as in the DRM backend, this pair shows one and then the other and leaves
    // the first to draw into. A null from the second flip is caught below.
    gr_flip();
    gr_flip();
    if (!gr_draw) {
        printf("gr_init: gr_draw becomes nullptr after gr_flip\n");
        return -1;
    }

    rotation = RotationFromProperty();
    if (gr_draw->pixel_bytes != 4) printf("gr_init: Only 4-byte pixel formats supported\n");
    return 0;
}

void gr_exit() {
    // The surface belongs to the backend, so the borrowed pointer is cleared before the backend
    // goes.
    gr_draw = nullptr;
    gr_backend.reset();
    if (gr_font) {
        delete gr_font->texture;
        delete gr_font;
        gr_font = nullptr;
    }
    overscan_offset_x = overscan_offset_y = 0;
    rotation = GRRotation::NONE;
    pixel_format = PixelFormat::UNKNOWN;
    gr_current = ~0u;
}

// Usable width in rotated space, without the margins; 0 before init. With offsets 54 and 120 on a
// 1080x2400 panel, a sideways screen is 2400 - 240 = 2160 wide and 1080 - 108 = 972 high.
int gr_fb_width() {
    if (!gr_draw) return 0;
    return Rotated() ? gr_draw->height - 2 * overscan_offset_y
                     : gr_draw->width - 2 * overscan_offset_x;
}

int gr_fb_height() {
    if (!gr_draw) return 0;
    return Rotated() ? gr_draw->width - 2 * overscan_offset_x
                     : gr_draw->height - 2 * overscan_offset_y;
}

// A failed flip sets gr_draw to null, and drawing then does nothing. The backend is kept, so a
// later flip can supply a surface again.
void gr_flip() {
    if (gr_backend) gr_draw = gr_backend->Flip();
}

void gr_fb_blank(bool blank, int index) {
    if (gr_backend) gr_backend->Blank(blank, static_cast<DrmConnector>(index));
}

bool gr_has_multiple_connectors() { return gr_backend && gr_backend->HasMultipleConnectors(); }

void gr_rotate(GRRotation rot) { rotation = rot; }

PixelFormat gr_pixel_format() { return pixel_format; }

// Packs the colour once into the surface's 32-bit layout, so drawing can store it directly. Red
// 0x11, green 0x22, blue 0x33, alpha 0xff becomes 0xff112233 for BGRA and ARGB, 0x332211ff for
// RGBA and 0xff332211 otherwise. AlphaShift relies on these positions.
void gr_color(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    uint32_t r32 = r, g32 = g, b32 = b, a32 = a;
    switch (pixel_format) {
        case PixelFormat::BGRA:
        case PixelFormat::ARGB:
            gr_current = (a32 << 24) | (r32 << 16) | (g32 << 8) | b32;
            break;
        case PixelFormat::RGBA:
            gr_current = (b32 << 24) | (g32 << 16) | (r32 << 8) | a32;
            break;
        default:
            gr_current = (a32 << 24) | (b32 << 16) | (g32 << 8) | r32;
            break;
    }
}

void gr_clear() {
    if (!gr_draw) return;
    const uint8_t byte = gr_current & 0xff;
    const bool one_byte = ((gr_current >> 8) & 0xff) == byte &&
                          ((gr_current >> 16) & 0xff) == byte && (gr_current >> 24) == byte;
    // The byte fill works for any pixel size but needs four equal colour bytes and rows without
    // padding. Opaque black, 0xff000000 in most layouts, therefore takes the pixel loop below.
    if (one_byte && gr_draw->row_bytes == gr_draw->width * gr_draw->pixel_bytes) {
        memset(gr_draw->data(), byte, static_cast<size_t>(gr_draw->height) * gr_draw->row_bytes);
        return;
    }
    if (!DrawableSurface()) return;
    uint8_t* row = gr_draw->data();
    for (int y = 0; y < gr_draw->height; ++y, row += gr_draw->row_bytes) {
        auto* px = reinterpret_cast<uint32_t*>(row);
        for (int x = 0; x < gr_draw->width; ++x) px[x] = gr_current;
    }
}

void gr_blit(const GRSurface* source, int sx, int sy, int w, int h, int dx, int dy) {
    if (!source || !gr_draw) return;
    if (source->pixel_bytes != gr_draw->pixel_bytes) {
        printf("gr_blit: source has wrong format\n");
        return;
    }
    if (!DrawableSurface()) return;
    AddOverscan(&dx, &dy);
    // Checking two opposite corners covers the rectangle. A blit that would cross the edge is
    // dropped whole, not clipped.
    if (w <= 0 || h <= 0 || Outside(dx, dy) || Outside(dx + w - 1, dy + h - 1)) return;

    const uint8_t* src = source->data() + sy * source->row_bytes + sx * source->pixel_bytes;
    // Unrotated rows are contiguous in both surfaces and can be copied whole; the other rotations
    // must place pixels one at a time.
    if (rotation == GRRotation::NONE) {
        uint8_t* dst = gr_draw->data() + dy * gr_draw->row_bytes + dx * gr_draw->pixel_bytes;
        for (int j = 0; j < h; ++j) {
            memcpy(dst, src, static_cast<size_t>(w) * source->pixel_bytes);
            src += source->row_bytes;
            dst += gr_draw->row_bytes;
        }
        return;
    }
    const ptrdiff_t right = StepRight();
    const ptrdiff_t down = StepDown();
    uint32_t* start = PixelAt(dx, dy);
    for (int j = 0; j < h; ++j, src += source->row_bytes, start += down) {
        const auto* s = reinterpret_cast<const uint32_t*>(src);
        uint32_t* d = start;
        for (int i = 0; i < w; ++i, d += right) *d = s[i];
    }
}

void gr_text(const GRFont* font, int x, int y, const char* s, bool bold) {
    if (!font || !font->texture || (gr_current >> AlphaShift() & 0xff) == 0 || !gr_draw) return;
    if (font->texture->pixel_bytes != 1) {
        printf("gr_text: font has wrong format\n");
        return;
    }
    if (!DrawableSurface()) return;
    // Bold uses the second glyph row, so a texture that is only one glyph high falls back to
    // regular.
    bold = bold && font->texture->height != font->char_height;
    AddOverscan(&x, &y);
    for (unsigned char c; (c = static_cast<unsigned char>(*s)) != 0; ++s) {
        // Text stops at the first glyph that doesn't fit completely, so no partial glyph is drawn
        // and nothing wraps.
        if (Outside(x, y) || Outside(x + font->char_width - 1, y + font->char_height - 1)) break;
        // The mask has glyphs for printable ASCII. Other bytes show as '?', one for each byte, so
        // a two-byte UTF-8 character takes two cells, just as gr_measure counts it.
        if (c < ' ' || c > '~') c = '?';
        // Texture pixels are one byte, so columns are byte offsets: with 10-pixel glyphs, 'A'
        // starts at (65 - 32) * 10 = 330.
        const uint8_t* glyph = font->texture->data() + (c - ' ') * font->char_width +
                               (bold ? font->char_height * font->texture->row_bytes : 0);
        TextBlend(glyph, font->texture->row_bytes, PixelAt(x, y), font->char_width,
                  font->char_height);
        x += font->char_width;
    }
}

int gr_measure(const GRFont* font, const char* s) {
    if (!font) return -1;
    return font->char_width * static_cast<int>(strlen(s));
}

int gr_font_size(const GRFont* font, int* x, int* y) {
    if (!font) return -1;
    *x = font->char_width;
    *y = font->char_height;
    return 0;
}

const GRFont* gr_sys_font() { return gr_font; }

unsigned int gr_get_width(const GRSurface* surface) {
    return surface ? static_cast<unsigned>(surface->width) : 0;
}

unsigned int gr_get_height(const GRSurface* surface) {
    return surface ? static_cast<unsigned>(surface->height) : 0;
}
