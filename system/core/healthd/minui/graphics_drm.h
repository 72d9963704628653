#pragma once

// The DRM/KMS backend: a device with dumb buffers and a connected monitor, up
// to two displays (main, secondary), two mapped dumb buffers each, shown by
// page flips.

#include <xf86drmMode.h>

#include <memory>

#include "graphics.h"

class GRSurfaceDrm : public GRSurface {
  public:
    ~GRSurfaceDrm() override;
    // A dumb buffer of the pixel format's DRM format, with a framebuffer and
    // mapped; none on failure (with everything made so far released).
    static std::unique_ptr<GRSurfaceDrm> Create(int drm_fd, int width, int height);
    uint8_t* data() override { return mmapped_buffer_; }

    uint32_t fb_id() const { return fb_id_; }

  private:
    GRSurfaceDrm(size_t width, size_t height, size_t row_bytes, size_t pixel_bytes, int drm_fd,
                 uint32_t handle)
        : GRSurface(width, height, row_bytes, pixel_bytes), drm_fd_(drm_fd), handle_(handle) {}

    const int drm_fd_;
    uint32_t fb_id_ = 0;
    uint32_t handle_ = 0;
    uint8_t* mmapped_buffer_ = nullptr;
};

class MinuiBackendDrm : public MinuiBackend {
  public:
    MinuiBackendDrm() = default;
    ~MinuiBackendDrm() override;
    GRSurface* Init() override;
    GRSurface* Flip() override;
    void Blank(bool blank) override;
    void Blank(bool blank, DrmConnector index) override;
    bool HasMultipleConnectors() override;

  private:
    struct DrmInterface {
        std::unique_ptr<GRSurfaceDrm> GRSurfaceDrms[2];
        int current_buffer = 0;
        drmModeCrtc* monitor_crtc = nullptr;
        drmModeConnector* monitor_connector = nullptr;
        int selected_mode = 0;
    };

    void DrmDisableCrtc(int drm_fd, drmModeCrtc* crtc);
    bool DrmEnableCrtc(int drm_fd, drmModeCrtc* crtc, const std::unique_ptr<GRSurfaceDrm>& surface,
                       uint32_t* connector_id);
    void DisableNonMainCrtcs(int fd, drmModeRes* resources, drmModeCrtc* main_crtc);
    bool FindAndSetMonitor(int fd, drmModeRes* resources);
    void ReleaseDisplays();

    DrmInterface drm[2];
    int drm_fd = -1;
    int active_display = 0;
    bool ongoing_flip = false;  // cleared by the flip's completion event
};
