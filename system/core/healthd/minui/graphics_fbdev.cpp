/*
 * Drives a framebuffer device through two surfaces: the first lies at the start of the mapped
 * device memory, the second right behind it or in a heap buffer. Init opens, queries, maps and
 * clears the device, and must succeed before Flip, which relies on the surfaces and descriptor it
 * leaves behind. Callers draw into the surface last returned by Init or Flip. Flip either pans to
 * that surface or copies it to the visible one, and a refused pan switches the backend to copying
 * for good.
 */
#include "graphics_fbdev.h"

#include <fcntl.h>
#include <sys/mman.h>

#include <cstdio>
#include <cstring>

#include "device_calls.h"
#include "platform/host/sys_path.h"

std::unique_ptr<GRSurfaceFbdev> GRSurfaceFbdev::Create(size_t width, size_t height,
                                                       size_t row_bytes, size_t pixel_bytes) {
    return std::unique_ptr<GRSurfaceFbdev>(
        new GRSurfaceFbdev(width, height, row_bytes, pixel_bytes));
}

MinuiBackendFbdev::~MinuiBackendFbdev() {
    if (mapped) munmap(mapped, mapped_length);
}

void MinuiBackendFbdev::Blank(bool blank) {
    int level = blank ? FB_BLANK_POWERDOWN : FB_BLANK_UNBLANK;
    // FBIOBLANK takes the level itself as its argument, not a pointer to it, hence the cast.
    if (minui::Fbdev().ioctl(fb_fd.get(), FBIOBLANK, reinterpret_cast<void*>(level)) < 0) {
        perror("ioctl(): blank");
    }
}

void MinuiBackendFbdev::Blank(bool blank, DrmConnector index) {
    if (index == DrmConnector::DRM_MAIN) {
        Blank(blank);
    } else {
        fprintf(stderr, "Unsupported multiple connectors, blank = %d, index = %d\n", blank,
                static_cast<int>(index));
    }
}

bool MinuiBackendFbdev::HasMultipleConnectors() {
    fprintf(stderr, "Unsupported multiple connectors\n");
    return false;
}

void MinuiBackendFbdev::SetDisplayedFramebuffer(size_t n) {
    if (n > 1 || !double_buffered) return;
    // The whole structure goes back to the driver, so vi must still hold what Init read; just
    // these fields change. With a height of 800, buffer 1 gives a virtual height of 1600 and an
    // offset of 800.
    vi.yres_virtual = gr_framebuffer[0]->height * 2;
    vi.yoffset = n * gr_framebuffer[0]->height;
    vi.bits_per_pixel = gr_framebuffer[0]->pixel_bytes * 8;
    if (minui::Fbdev().ioctl(fb_fd.get(), FBIOPUT_VSCREENINFO, &vi) < 0) {
        perror("active fb swap failed");
        // Panning refused: draw in memory and copy on each flip instead.
        double_buffered = false;
        memory_buffer.resize(static_cast<size_t>(gr_framebuffer[1]->height) *
                             gr_framebuffer[1]->row_bytes);
        gr_framebuffer[1]->SetBuffer(memory_buffer.data());
        gr_draw = gr_framebuffer[1].get();
        displayed_buffer = 0;
        return;
    }
    displayed_buffer = static_cast<int>(n);
}

GRSurface* MinuiBackendFbdev::Init() {
    android::base::unique_fd fd(
        open(platform::host::SysPath("/dev/graphics/fb0").c_str(), O_RDWR | O_CLOEXEC));
    if (fd == -1) {
        perror("cannot open fb0");
        return nullptr;
    }

    fb_fix_screeninfo fi{};
    if (minui::Fbdev().ioctl(fd.get(), FBIOGET_FSCREENINFO, &fi) < 0 ||
        minui::Fbdev().ioctl(fd.get(), FBIOGET_VSCREENINFO, &vi) < 0) {
        perror("failed to get fb0 info");
        return nullptr;
    }

    printf(
        "fb0 reports (possibly inaccurate):\n"
        "  vi.bits_per_pixel = %d\n"
        "  vi.red.offset   = %3d   .length = %3d\n"
        "  vi.green.offset = %3d   .length = %3d\n"
        "  vi.blue.offset  = %3d   .length = %3d\n",
        vi.bits_per_pixel, vi.red.offset, vi.red.length, vi.green.offset, vi.green.length,
        vi.blue.offset, vi.blue.length);

    void* bits = mmap(nullptr, fi.smem_len, PROT_READ | PROT_WRITE, MAP_SHARED, fd.get(), 0);
    if (bits == MAP_FAILED) {
        perror("failed to mmap framebuffer");
        return nullptr;
    }
    // Recorded only after the MAP_FAILED check, since that value is not null and the destructor
    // unmaps whatever non-null address is stored here.
    mapped = bits;
    mapped_length = fi.smem_len;
    memset(bits, 0, fi.smem_len);

    const size_t width = vi.xres;
    const size_t height = vi.yres;
    const size_t pixel_bytes = vi.bits_per_pixel / 8;
    // The row size comes from the driver, not from width times pixel size, because rows may end in
    // padding.
    gr_framebuffer[0] = GRSurfaceFbdev::Create(width, height, fi.line_length, pixel_bytes);
    gr_framebuffer[0]->SetBuffer(static_cast<uint8_t*>(bits));
    gr_framebuffer[1] = GRSurfaceFbdev::Create(width, height, fi.line_length, pixel_bytes);

    const size_t screen = height * fi.line_length;
    // With 800 rows of 1920 bytes a screen takes 1536000 bytes, so panning needs at least 3072000
    // bytes of device memory.
    if (screen * 2 <= fi.smem_len) {
        double_buffered = true;
        gr_framebuffer[1]->SetBuffer(static_cast<uint8_t*>(bits) + screen);
    } else {
        double_buffered = false;
        memory_buffer.resize(screen);
        gr_framebuffer[1]->SetBuffer(memory_buffer.data());
    }

    gr_draw = gr_framebuffer[1].get();
    memset(gr_draw->data(), 0, screen);
    // Has to come before SetDisplayedFramebuffer, which issues its ioctl on fb_fd. A refused pan
    // there may replace the draw buffer, so gr_draw is returned only afterwards.
    fb_fd = std::move(fd);
    SetDisplayedFramebuffer(0);

    printf("framebuffer: %d (%zu x %zu)\n", fb_fd.get(), width, height);
    Blank(false);
    return gr_draw;
}

GRSurface* MinuiBackendFbdev::Flip() {
    if (double_buffered) {
        // Draw next into the buffer now shown; show the one just drawn.
        gr_draw = gr_framebuffer[displayed_buffer].get();
        SetDisplayedFramebuffer(1 - displayed_buffer);
    }
    // Tested afresh instead of with an else: the call above clears double_buffered when the pan is
    // refused, and this same flip must then go through the copy.
    if (!double_buffered) {
        memcpy(gr_framebuffer[0]->data(), gr_draw->data(),
               static_cast<size_t>(gr_draw->height) * gr_draw->row_bytes);
    }
    return gr_draw;
}
