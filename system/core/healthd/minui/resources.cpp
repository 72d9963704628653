// PNG resources: a display surface of 4-byte pixels, the frames of a
// multi-frame strip, and a 1-byte alpha surface for fonts. Pixels are stored
// in the byte order of the graphics core's pixel format.

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "minui/minui.h"
#include "platform/host/sys_path.h"

namespace {

// The version asked for when the read structure is made; libpng checks only
// its major and minor numbers.
constexpr char kPngVersion[] = "1.6.40";

// Owns the open file and the libpng read state of one image. The constructor reports failure
// through error_code(), so test the handler before using it. On success the header has been read,
// the transformations to 8-bit gray or RGB are requested, and the next thing to read is the first
// row. The pointers it hands out die with it, so it must outlive the row reading.
class PngHandler {
  public:
    explicit PngHandler(const std::string& name);
    ~PngHandler();
    PngHandler(const PngHandler&) = delete;
    PngHandler& operator=(const PngHandler&) = delete;

    png_structp png_ptr() const { return png_ptr_; }
    png_infop info_ptr() const { return info_ptr_; }
    png_uint_32 width() const { return width_; }
    png_uint_32 height() const { return height_; }
    png_byte channels() const { return channels_; }
    int error_code() const { return error_code_; }
    explicit operator bool() const { return error_code_ == 0; }

  private:
    int Prepare();

    png_structp png_ptr_ = nullptr;
    png_infop info_ptr_ = nullptr;
    png_uint_32 width_ = 0;
    png_uint_32 height_ = 0;
    png_byte channels_ = 0;
    int bit_depth_ = 0;
    int color_type_ = 0;
    FILE* png_fp_ = nullptr;
    int error_code_ = 0;
};

PngHandler::PngHandler(const std::string& name) {
    std::string res_path = platform::host::SysPath("/res/images") + "/" + name + ".png";
    png_fp_ = fopen(res_path.c_str(), "rbe");
    // The name may also be a full path. For "/a/b.png" the first attempt looks for "/a/b.png.png"
    // below the image directory, and this second one opens the file itself.
    if (!png_fp_) png_fp_ = fopen(name.c_str(), "rbe");
    if (!png_fp_) {
        error_code_ = -1;
        return;
    }
    error_code_ = Prepare();
}

// Kept apart from the constructor: a libpng error jumps back here, and this
// frame holds nothing that needs destroying.
int PngHandler::Prepare() {
    unsigned char header[8];
    if (fread(header, 1, sizeof(header), png_fp_) != sizeof(header)) return -2;
    if (png_sig_cmp(header, 0, sizeof(header)) != 0) return -3;
    png_ptr_ = png_create_read_struct(kPngVersion, nullptr, nullptr, nullptr);
    if (!png_ptr_) return -4;
    info_ptr_ = png_create_info_struct(png_ptr_);
    if (!info_ptr_) return -5;
    // From here on a libpng error returns to this point with a non-zero value, so it has to be set
    // before the first call that reads the file.
    if (setjmp(png_jmpbuf(png_ptr_))) return -6;

    png_init_io(png_ptr_, png_fp_);
    // The signature check has already consumed these 8 bytes; without this call libpng would look
    // for the signature in the bytes that follow.
    png_set_sig_bytes(png_ptr_, sizeof(header));
    png_read_info(png_ptr_, info_ptr_);
    png_get_IHDR(png_ptr_, info_ptr_, &width_, &height_, &bit_depth_, &color_type_, nullptr,
                 nullptr, nullptr);
    channels_ = png_get_channels(png_ptr_, info_ptr_);

    // Accepted are 8-bit RGB, and gray or palette images of up to 8 bits. 16-bit samples and
    // images with an alpha channel of their own end in -7, so channels() is 1 or 3 after success.
    if (bit_depth_ == 8 && channels_ == 3 && color_type_ == PNG_COLOR_TYPE_RGB) {
        // 8-bit RGB: as it is.
    } else if (bit_depth_ <= 8 && channels_ == 1 && color_type_ == PNG_COLOR_TYPE_GRAY) {
        png_set_expand_gray_1_2_4_to_8(png_ptr_);
    } else if (bit_depth_ <= 8 && channels_ == 1 && color_type_ == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png_ptr_);
        // The count was taken before the expansion, when a palette pixel was one index; the rows
        // will carry three bytes per pixel.
        channels_ = 3;
    } else {
        fprintf(stderr, "minui doesn't support PNG depth %d channels %d color_type %d\n",
                bit_depth_, channels_, color_type_);
        return -7;
    }
    // libpng's expansion would add the transparency chunk as an alpha
    // channel; the rows stay gray or RGB.
    if (png_get_valid(png_ptr_, info_ptr_, PNG_INFO_tRNS)) png_set_strip_alpha(png_ptr_);
    return 0;
}

PngHandler::~PngHandler() {
    // Also runs after a failed Prepare, since the constructor returns normally then, so either
    // pointer may still be null.
    if (png_ptr_) png_destroy_read_struct(&png_ptr_, &info_ptr_, nullptr);
    if (png_fp_) fclose(png_fp_);
}

// Converts one row of `width` pixels of `channels` bytes into 4-byte pixels.
void TransformRgbToDraw(const uint8_t* src, uint8_t* dst, int channels, int width) {
    // RGBA puts the opaque alpha byte first, the other formats put it last. A pixel 10, 20, 30
    // becomes 255, 10, 20, 30 for RGBA and 10, 20, 30, 255 for ABGR. For BGRA the row already
    // arrives as 30, 20, 10 through SetDrawOrder, and is stored as 30, 20, 10, 255.
    const bool rgba = gr_pixel_format() == PixelFormat::RGBA;
    for (int x = 0; x < width; ++x, dst += 4) {
        switch (channels) {
            case 1: {
                uint8_t g = src[x];
                if (rgba) {
                    dst[0] = 255, dst[1] = g, dst[2] = g, dst[3] = g;
                } else {
                    dst[0] = g, dst[1] = g, dst[2] = g, dst[3] = 255;
                }
                break;
            }
            case 3: {
                const uint8_t* p = src + 3 * x;
                if (rgba) {
                    dst[0] = 255, dst[1] = p[0], dst[2] = p[1], dst[3] = p[2];
                } else {
                    dst[0] = p[0], dst[1] = p[1], dst[2] = p[2], dst[3] = 255;
                }
                break;
            }
            case 4: {
                const uint8_t* p = src + 4 * x;
                if (rgba) {
                    dst[0] = p[3], dst[1] = p[0], dst[2] = p[1], dst[3] = p[2];
                } else {
                    memcpy(dst, p, 4);
                }
                break;
            }
        }
    }
}

// Must be called before the first row is read, because libpng fixes its transformations at that
// point.
void SetDrawOrder(png_structp png_ptr) {
    PixelFormat format = gr_pixel_format();
    if (format == PixelFormat::BGRA || format == PixelFormat::ARGB) png_set_bgr(png_ptr);
    if (format == PixelFormat::RGBA) png_set_swap_alpha(png_ptr);
}

// Where each decoded row goes: row `y` of the image into `row`.
using RowSink = void (*)(void* context, png_uint_32 y, const uint8_t* row);

// Reads every row through `sink`. A libpng error (a damaged or cut image
// stream) lands here; the caller owns every allocation, so nothing leaks.
bool ReadRows(png_structp png_ptr, png_uint_32 height, uint8_t* row, RowSink sink, void* context) {
    // Sets a jump target of its own: the one made in Prepare became invalid when that function
    // returned.
    if (setjmp(png_jmpbuf(png_ptr))) return false;
    for (png_uint_32 y = 0; y < height; ++y) {
        // The same buffer is filled again for the next row, so a sink has to copy what it needs
        // before it returns.
        png_read_row(png_ptr, row, nullptr);
        sink(context, y, row);
    }
    return true;
}

// Rows are packed without padding. The result is null for the sizes GRSurface::Create refuses, as
// well as when memory runs out.
std::unique_ptr<GRSurface> MallocSurface(png_uint_32 width, png_uint_32 height, int pixel_bytes) {
    return GRSurface::Create(width, height, static_cast<size_t>(width) * pixel_bytes, pixel_bytes);
}

struct DisplayTarget {
    GRSurface* surface;
    int channels;
};

void ToDisplayRow(void* context, png_uint_32 y, const uint8_t* row) {
    auto* target = static_cast<DisplayTarget*>(context);
    // The offset is computed in 32 bits. It cannot wrap, because GRSurface::Create refuses
    // surfaces whose total size exceeds that range.
    TransformRgbToDraw(row, target->surface->data() + y * target->surface->row_bytes,
                       target->channels, target->surface->width);
}

struct StripTarget {
    GRSurface** frames;
    int count;
    int channels;
};

// The frames are interleaved row by row, not stacked. With 3 frames, image row 7 belongs to frame
// 7 % 3 = 1 and becomes its row 7 / 3 = 2.
void ToStripRow(void* context, png_uint_32 y, const uint8_t* row) {
    auto* target = static_cast<StripTarget*>(context);
    GRSurface* frame = target->frames[y % target->count];
    TransformRgbToDraw(row, frame->data() + (y / target->count) * frame->row_bytes,
                       target->channels, frame->width);
}

void ToAlphaRow(void* context, png_uint_32 y, const uint8_t* row) {
    auto* surface = static_cast<GRSurface*>(context);
    memcpy(surface->data() + y * surface->row_bytes, row, surface->width);
}

}  // namespace

int res_create_display_surface(const char* name, GRSurface** pSurface) {
    PngHandler handler(name);
    if (!handler) return handler.error_code();
    png_structp png_ptr = handler.png_ptr();
    std::unique_ptr<GRSurface> surface = MallocSurface(handler.width(), handler.height(), 4);
    if (!surface) return -8;
    SetDrawOrder(png_ptr);
    // Four bytes per pixel is enough room, as decoded rows have one or three.
    std::vector<uint8_t> row(static_cast<size_t>(handler.width()) * 4);
    DisplayTarget target{surface.get(), handler.channels()};
    if (!ReadRows(png_ptr, handler.height(), row.data(), ToDisplayRow, &target)) return -6;
    *pSurface = surface.release();
    return 0;
}

int res_create_multi_display_surface(const char* name, int* frames, int* fps,
                                     GRSurface*** pSurface) {
    *frames = -1;
    // If the image cannot be opened or is refused, the frame count stays -1 and the rate is left
    // untouched.
    PngHandler handler(name);
    if (!handler) return handler.error_code();
    png_structp png_ptr = handler.png_ptr();
    png_uint_32 width = handler.width();
    png_uint_32 height = handler.height();

    *frames = 1;
    *fps = 20;
    png_textp text;
    int num_text;
    // Only text chunks placed before the image data are seen, since nothing beyond the header part
    // has been read yet. If a key is repeated, the last one wins.
    if (png_get_text(png_ptr, handler.info_ptr(), &text, &num_text)) {
        for (int i = 0; i < num_text; ++i) {
            if (text[i].key && strcmp(text[i].key, "Frames") == 0 && text[i].text) {
                *frames = atoi(text[i].text);
            } else if (text[i].key && strcmp(text[i].key, "FPS") == 0 && text[i].text) {
                *fps = atoi(text[i].text);
            }
        }
        printf("  found frames = %d\n", *frames);
        printf("  found fps = %d\n", *fps);
    }
    // Has to precede the division below, which a count of 0 would break. Text that is not a number
    // also ends here, as atoi turns it into 0.
    if (*frames <= 0 || *fps <= 0) {
        printf("bad number of frames (%d) and/or FPS (%d)\n", *frames, *fps);
        return -10;
    }
    // 240 rows in 6 frames give 40 rows each, while 7 frames leave a remainder of 2 and are
    // refused. A count above the height fails too, which bounds the allocations that follow.
    if (height % *frames != 0) {
        printf("bad height (%d) for frame count (%d)\n", height, *frames);
        return -9;
    }

    const int count = *frames;
    std::vector<std::unique_ptr<GRSurface>> owned(count);
    // Two parallel arrays: this one is handed to the caller, while the other frees the frames made
    // so far on an early return.
    std::unique_ptr<GRSurface*[]> surfaces(new GRSurface*[count]());
    for (int i = 0; i < count; ++i) {
        owned[i] = MallocSurface(width, height / count, 4);
        if (!owned[i]) return -8;
        surfaces[i] = owned[i].get();
    }
    SetDrawOrder(png_ptr);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
    StripTarget target{surfaces.get(), count, handler.channels()};
    if (!ReadRows(png_ptr, height, row.data(), ToStripRow, &target)) return -6;

    // Ownership passes to the caller only once every row has been read. The caller then holds the
    // frames and the array, which was made with new[].
    for (auto& surface : owned) surface.release();
    *pSurface = surfaces.release();
    return 0;
}

int res_create_alpha_surface(const char* name, GRSurface** pSurface) {
    PngHandler handler(name);
    if (!handler) return handler.error_code();
    // Leaves gray images only; a palette image counts as three channels by now.
    if (handler.channels() != 1) return -7;
    png_structp png_ptr = handler.png_ptr();
    std::unique_ptr<GRSurface> surface = MallocSurface(handler.width(), handler.height(), 1);
    if (!surface) return -8;
    std::vector<uint8_t> row(handler.width());
    if (!ReadRows(png_ptr, handler.height(), row.data(), ToAlphaRow, surface.get())) return -6;
    *pSurface = surface.release();
    return 0;
}

void res_free_surface(GRSurface* surface) { delete surface; }
