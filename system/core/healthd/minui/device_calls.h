#pragma once

// Seams over the device calls of the display and input backends. Each table
// defaults to the real calls; tests install fakes (minui_testing).

#include <poll.h>
#include <stdint.h>
#include <sys/types.h>
#include <xf86drm.h>
#include <xf86drmMode.h>

namespace minui {

// ioctl on a framebuffer device (screen information, pan, blank).
struct FbdevCalls {
    int (*ioctl)(int fd, unsigned long request, void* arg);
};

// ioctl on an evdev device (type bits, key and switch state).
struct EvdevCalls {
    int (*ioctl)(int fd, unsigned long request, void* arg);
};

// The libdrm calls of the DRM backend, and the device calls beside them.
struct DrmCalls {
    int (*open)(const char* path, int flags);
    int (*close)(int fd);
    void* (*mmap)(void* addr, size_t length, int prot, int flags, int fd, off_t offset);
    int (*munmap)(void* addr, size_t length);
    int (*poll)(struct pollfd* fds, nfds_t nfds, int timeout);
    int (*drmGetCap)(int fd, uint64_t capability, uint64_t* value);
    drmModeResPtr (*drmModeGetResources)(int fd);
    void (*drmModeFreeResources)(drmModeResPtr ptr);
    drmModeConnectorPtr (*drmModeGetConnector)(int fd, uint32_t connector_id);
    void (*drmModeFreeConnector)(drmModeConnectorPtr ptr);
    drmModeEncoderPtr (*drmModeGetEncoder)(int fd, uint32_t encoder_id);
    void (*drmModeFreeEncoder)(drmModeEncoderPtr ptr);
    drmModeCrtcPtr (*drmModeGetCrtc)(int fd, uint32_t crtc_id);
    void (*drmModeFreeCrtc)(drmModeCrtcPtr ptr);
    int (*drmModeSetCrtc)(int fd, uint32_t crtc_id, uint32_t buffer_id, uint32_t x, uint32_t y,
                          uint32_t* connectors, int count, drmModeModeInfoPtr mode);
    int (*drmModeAddFB2)(int fd, uint32_t width, uint32_t height, uint32_t pixel_format,
                         const uint32_t bo_handles[4], const uint32_t pitches[4],
                         const uint32_t offsets[4], uint32_t* buf_id, uint32_t flags);
    int (*drmModeRmFB)(int fd, uint32_t buffer_id);
    int (*drmIoctl)(int fd, unsigned long request, void* arg);
    int (*drmModePageFlip)(int fd, uint32_t crtc_id, uint32_t fb_id, uint32_t flags,
                           void* user_data);
    int (*drmHandleEvent)(int fd, drmEventContextPtr evctx);
};

const FbdevCalls& Fbdev();
const EvdevCalls& Evdev();
const DrmCalls& Drm();

// The real calls.
const FbdevCalls& RealFbdev();
const EvdevCalls& RealEvdev();
const DrmCalls& RealDrm();

// Installs a table (none: the real calls again). The table must outlive its use.
void SetFbdevCallsForTesting(const FbdevCalls* calls);
void SetEvdevCallsForTesting(const EvdevCalls* calls);
void SetDrmCallsForTesting(const DrmCalls* calls);

}  // namespace minui
