#pragma once

// The charger's minimal UI layer: a software graphics core over a display
// backend (DRM/KMS, then the framebuffer device), PNG resource loaders and
// evdev input. Process-wide state behind free functions; single-threaded.

#include <android-base/unique_fd.h>
#include <linux/input.h>
#include <stdint.h>

#include <functional>
#include <initializer_list>
#include <memory>

// A surface of pixels: `row_bytes` per row, `pixel_bytes` per pixel.
class GRSurface {
  public:
    static constexpr size_t kSurfaceDataAlignment = 8;

    virtual ~GRSurface();

    // A surface with its own buffer (8-byte aligned, its size rounded up to a
    // multiple of 8); none for a zero size or one past 32 bits.
    static std::unique_ptr<GRSurface> Create(size_t width, size_t height, size_t row_bytes,
                                             size_t pixel_bytes);

    virtual uint8_t* data() { return data_.get(); }
    const uint8_t* data() const { return const_cast<GRSurface*>(this)->data(); }

    int width;
    int height;
    int row_bytes;
    int pixel_bytes;

  protected:
    GRSurface(size_t width, size_t height, size_t row_bytes, size_t pixel_bytes)
        : width(static_cast<int>(width)),
          height(static_cast<int>(height)),
          row_bytes(static_cast<int>(row_bytes)),
          pixel_bytes(static_cast<int>(pixel_bytes)) {}

  private:
    struct Free {
        void operator()(uint8_t* p) const;
    };
    std::unique_ptr<uint8_t, Free> data_;
};

// A bitmap font: a texture of 1-byte alpha pixels, 96 characters wide (space
// to '~' and one more) and two rows high (regular, bold).
struct GRFont {
    GRSurface* texture;
    int char_width;
    int char_height;
};

enum class GRRotation : int { NONE = 0, RIGHT = 1, DOWN = 2, LEFT = 3 };

enum class PixelFormat : int {
    UNKNOWN = 0,
    ABGR = 1,
    RGBX = 2,
    BGRA = 3,
    ARGB = 4,
    RGBA = 5,
};

enum GraphicsBackend : int { UNKNOWN = 0, DRM = 1, FBDEV = 2 };

enum class DrmConnector : int { DRM_MAIN = 0, DRM_SEC = 1 };

// Graphics core.
int gr_init();
int gr_init(std::initializer_list<GraphicsBackend> backends);
// Releases the backend, the font and the draw surface (back to the state
// before gr_init).
void gr_exit();

int gr_fb_width();
int gr_fb_height();
void gr_flip();
void gr_fb_blank(bool blank, int index);
bool gr_has_multiple_connectors();
void gr_rotate(GRRotation rotation);
PixelFormat gr_pixel_format();

void gr_color(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
void gr_clear();
void gr_blit(const GRSurface* source, int sx, int sy, int w, int h, int dx, int dy);
void gr_text(const GRFont* font, int x, int y, const char* s, bool bold);
int gr_measure(const GRFont* font, const char* s);
int gr_font_size(const GRFont* font, int* x, int* y);
const GRFont* gr_sys_font();
int gr_init_font(const char* name, GRFont** dest);

unsigned int gr_get_width(const GRSurface* surface);
unsigned int gr_get_height(const GRSurface* surface);

// Resources (PNG files under /res/images, or full paths).
int res_create_display_surface(const char* name, GRSurface** pSurface);
int res_create_multi_display_surface(const char* name, int* frames, int* fps,
                                     GRSurface*** pSurface);
int res_create_alpha_surface(const char* name, GRSurface** pSurface);
void res_free_surface(GRSurface* surface);

// Input events.
using ev_callback = std::function<int(int fd, uint32_t epevents)>;
using ev_set_key_callback = std::function<int(int code, int value)>;

int ev_init(ev_callback input_cb, bool allow_touch_inputs = false);
void ev_exit();
int ev_add_fd(android::base::unique_fd&& fd, ev_callback cb);
int ev_sync_key_state(const ev_set_key_callback& set_key_cb);
int ev_sync_sw_state(const ev_set_key_callback& set_sw_cb);
int ev_get_epollfd();
int ev_wait(int timeout);
void ev_dispatch();
int ev_get_input(int fd, uint32_t epevents, input_event* ev);
