#pragma once

// The framebuffer-device backend: /dev/graphics/fb0, double-buffered through
// the y offset when its memory holds two screens, else drawn in memory and
// copied on each flip. One display only.

#include <android-base/unique_fd.h>
#include <linux/fb.h>

#include <memory>
#include <vector>

#include "graphics.h"

class GRSurfaceFbdev : public GRSurface {
  public:
    static std::unique_ptr<GRSurfaceFbdev> Create(size_t width, size_t height, size_t row_bytes,
                                                  size_t pixel_bytes);
    uint8_t* data() override { return buffer_; }
    void SetBuffer(uint8_t* buffer) { buffer_ = buffer; }

  private:
    using GRSurface::GRSurface;
    uint8_t* buffer_ = nullptr;  // not owned
};

class MinuiBackendFbdev : public MinuiBackend {
  public:
    MinuiBackendFbdev() = default;
    ~MinuiBackendFbdev() override;
    GRSurface* Init() override;
    GRSurface* Flip() override;
    void Blank(bool blank) override;
    void Blank(bool blank, DrmConnector index) override;
    bool HasMultipleConnectors() override;

  private:
    void SetDisplayedFramebuffer(size_t n);

    std::unique_ptr<GRSurfaceFbdev> gr_framebuffer[2];
    bool double_buffered = false;
    GRSurfaceFbdev* gr_draw = nullptr;
    int displayed_buffer = 0;
    fb_var_screeninfo vi{};
    std::vector<uint8_t> memory_buffer;
    android::base::unique_fd fb_fd;
    void* mapped = nullptr;
    size_t mapped_length = 0;
};
