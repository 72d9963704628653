/*
 * Drives displays through DRM/KMS with two dumb buffers per display. Init picks a card, binds
 * connectors to CRTCs, allocates the buffers and lights the main display; each Flip then queues
 * the drawn buffer, waits for the completion event and hands back the other one. Both share drm_fd
 * and the per-display slots, and Blank chooses which display later flips go to. Kernel and libdrm
 * calls go through the Drm() table. A failed Init leaves its partial state in place for the
 * destructor, which releases connectors, CRTCs and surfaces before closing the descriptor.
 */
#include "graphics_drm.h"

#include <drm_fourcc.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "device_calls.h"
#include "platform/host/sys_path.h"

namespace {

using minui::Drm;

constexpr int kDrmMaxCards = 16;
constexpr uint32_t kPreferredModeFlag = 8;
// Limit for a single poll, in milliseconds; Flip starts a new wait if an event arrived but its
// flip is still pending.
constexpr int kFlipWaitMs = 1000;

uint32_t FormatForPixelFormat(int* bpp) {
    *bpp = 32;
    switch (gr_pixel_format()) {
        case PixelFormat::ABGR:
            return DRM_FORMAT_RGBA8888;
        case PixelFormat::RGBX:
            return DRM_FORMAT_XBGR8888;
        case PixelFormat::BGRA:
            return DRM_FORMAT_ARGB8888;
        case PixelFormat::ARGB:
            return DRM_FORMAT_BGRA8888;
        default:
            *bpp = 16;
            // Formats without a case above get 16 bits, which Create turns into 2-byte pixels; the
            // graphics core's 4-byte drawing skips such a surface.
            return DRM_FORMAT_RGB565;
    }
}

// The CRTC the connector's encoder uses, else the first one an encoder of it
// may use.
drmModeCrtc* FindCrtcForConnector(int fd, drmModeRes* resources, drmModeConnector* connector) {
    // An encoder that is already driving a CRTC is preferred. A crtc_id of 0 means it drives none,
    // and the search below takes over. The caller must free the returned CRTC.
    if (connector->encoder_id != 0) {
        drmModeEncoder* encoder = Drm().drmModeGetEncoder(fd, connector->encoder_id);
        if (encoder) {
            uint32_t crtc_id = encoder->crtc_id;
            Drm().drmModeFreeEncoder(encoder);
            if (crtc_id != 0) return Drm().drmModeGetCrtc(fd, crtc_id);
        }
    }
    for (int i = 0; i < connector->count_encoders; ++i) {
        drmModeEncoder* encoder = Drm().drmModeGetEncoder(fd, connector->encoders[i]);
        if (!encoder) continue;
        uint32_t possible = encoder->possible_crtcs;
        Drm().drmModeFreeEncoder(encoder);
        for (int j = 0; j < resources->count_crtcs && j < 32; ++j) {
            // Bit j of the mask stands for position j in resources->crtcs, not for a CRTC id: a
            // mask of 2 selects crtcs[1]. The j < 32 limit keeps the shift inside the 32-bit mask.
            if (possible & (1u << j)) return Drm().drmModeGetCrtc(fd, resources->crtcs[j]);
        }
    }
    return nullptr;
}

// Requiring at least one mode is what makes index 0, ChooseMode's fallback, valid for the
// connectors picked here.
bool Usable(const drmModeConnector* connector) {
    return connector->connection == DRM_MODE_CONNECTED && connector->count_modes > 0;
}

// The first usable connector of `type`, skipping `skip` of them; none: null.
drmModeConnector* FindConnector(int fd, drmModeRes* resources, uint32_t type, int* skip) {
    // Type 0 accepts any connector type. The returned connector belongs to the caller, while those
    // passed over are freed here. *skip is counted down in place, so callers pass a fresh copy for
    // each search.
    for (int i = 0; i < resources->count_connectors; ++i) {
        drmModeConnector* connector = Drm().drmModeGetConnector(fd, resources->connectors[i]);
        if (!connector) continue;
        if ((type == 0 || connector->connector_type == type) && Usable(connector)) {
            if (*skip == 0) return connector;
            --*skip;
        }
        Drm().drmModeFreeConnector(connector);
    }
    return nullptr;
}

// Returns an index into connector->modes: the first mode flagged as preferred, or 0 if none is.
// The connector must have passed Usable.
int ChooseMode(const drmModeConnector* connector) {
    for (int i = 0; i < connector->count_modes; ++i) {
        const drmModeModeInfo& mode = connector->modes[i];
        printf("Display Mode %d resolution: %d x %d @ %d FPS\n", i, mode.hdisplay, mode.vdisplay,
               mode.vrefresh);
        if (mode.type & kPreferredModeFlag) {
            printf("Choosing display mode #%d\n", i);
            return i;
        }
    }
    return 0;
}

// Called from drmHandleEvent; user_data is the pointer given to drmModePageFlip, here the
// backend's ongoing_flip, and clearing it ends the wait in Flip.
void PageFlipComplete(int /*fd*/, unsigned /*sequence*/, unsigned /*sec*/, unsigned /*usec*/,
                      void* user_data) {
    *static_cast<bool*>(user_data) = false;
}

}  // namespace

// Undoes Create in reverse: mapping, framebuffer, then buffer handle. A zero or null field marks a
// step that was not reached, so this also cleans up a half-built surface. drm_fd_ is borrowed and
// must still be open here.
GRSurfaceDrm::~GRSurfaceDrm() {
    if (mmapped_buffer_) Drm().munmap(mmapped_buffer_, static_cast<size_t>(row_bytes) * height);
    if (fb_id_ && Drm().drmModeRmFB(drm_fd_, fb_id_) != 0) perror("Failed to drmModeRmFB");
    if (handle_) {
        drm_gem_close gem_close{};
        gem_close.handle = handle_;
        if (Drm().drmIoctl(drm_fd_, DRM_IOCTL_GEM_CLOSE, &gem_close) != 0) {
            perror("Failed to DRM_IOCTL_GEM_CLOSE");
        }
    }
}

std::unique_ptr<GRSurfaceDrm> GRSurfaceDrm::Create(int drm_fd, int width, int height) {
    int bpp = 0;
    uint32_t format = FormatForPixelFormat(&bpp);

    drm_mode_create_dumb create_dumb{};
    create_dumb.height = height;
    create_dumb.width = width;
    create_dumb.bpp = bpp;
    create_dumb.flags = 0;
    // The kernel fills in handle, pitch and size. The pitch may exceed width * bpp / 8, so it is
    // passed on as row_bytes rather than computed.
    if (Drm().drmIoctl(drm_fd, DRM_IOCTL_MODE_CREATE_DUMB, &create_dumb) != 0) {
        perror("Failed to DRM_IOCTL_MODE_CREATE_DUMB");
        return nullptr;
    }
    printf("Allocating buffer with resolution %d x %d pitch: %d bpp: %d, size: %llu\n", width,
           height, create_dumb.pitch, create_dumb.bpp,
           static_cast<unsigned long long>(create_dumb.size));

    // The surface takes over the handle at once, so each early return below releases it through
    // the destructor. Dividing by 8 turns 32 bits per pixel into 4 bytes, or 16 into 2.
    std::unique_ptr<GRSurfaceDrm> surface(new GRSurfaceDrm(
        width, height, create_dumb.pitch, create_dumb.bpp / 8, drm_fd, create_dumb.handle));

    uint32_t handles[4] = {create_dumb.handle};
    uint32_t pitches[4] = {create_dumb.pitch};
    uint32_t offsets[4] = {0};
    if (Drm().drmModeAddFB2(drm_fd, width, height, format, handles, pitches, offsets,
                            &surface->fb_id_, 0) != 0) {
        perror("Failed to drmModeAddFB2");
        // Keeps the destructor from removing a framebuffer that was not registered.
        surface->fb_id_ = 0;
        return nullptr;
    }

    drm_mode_map_dumb map_dumb{};
    map_dumb.handle = create_dumb.handle;
    // This doesn't map anything yet: it yields the offset under which mmap on the DRM descriptor
    // finds this buffer.
    if (Drm().drmIoctl(drm_fd, DRM_IOCTL_MODE_MAP_DUMB, &map_dumb) != 0) {
        perror("Failed to DRM_IOCTL_MODE_MAP_DUMB");
        return nullptr;
    }
    void* mapped = Drm().mmap(nullptr, create_dumb.size, PROT_READ | PROT_WRITE, MAP_SHARED, drm_fd,
                              static_cast<off_t>(map_dumb.offset));
    if (mapped == MAP_FAILED) {
        perror("Failed to mmap()");
        return nullptr;
    }
    surface->mmapped_buffer_ = static_cast<uint8_t*>(mapped);
    printf("Framebuffer of size %llu allocated @ %p\n",
           static_cast<unsigned long long>(create_dumb.size), mapped);
    return surface;
}

void MinuiBackendDrm::DrmDisableCrtc(int fd, drmModeCrtc* crtc) {
    // No framebuffer, no connectors and no mode switches the CRTC off. A null crtc is accepted, so
    // callers needn't check that one was found.
    if (crtc) Drm().drmModeSetCrtc(fd, crtc->crtc_id, 0, 0, 0, nullptr, 0, nullptr);
}

bool MinuiBackendDrm::DrmEnableCrtc(int fd, drmModeCrtc* crtc,
                                    const std::unique_ptr<GRSurfaceDrm>& surface,
                                    uint32_t* connector_id) {
    // Uses the mode stored in crtc, which Init has replaced with the chosen one, so surface must
    // have that mode's size.
    if (Drm().drmModeSetCrtc(fd, crtc->crtc_id, surface->fb_id(), 0, 0, connector_id, 1,
                             &crtc->mode) != 0) {
        fprintf(stderr, "Failed to drmModeSetCrtc(%d)\n", *connector_id);
        return false;
    }
    return true;
}

void MinuiBackendDrm::Blank(bool blank) { Blank(blank, DrmConnector::DRM_MAIN); }

void MinuiBackendDrm::Blank(bool blank, DrmConnector index) {
    const int i = static_cast<int>(index);
    if (i != 0 && i != 1) {
        fprintf(stderr, "Invalid index: %d\n", i);
        return;
    }
    DrmInterface& display = drm[i];
    // A slot without a connector was not found by Init; this happens for index 1 on a device with
    // a single panel.
    if (!display.monitor_connector) {
        fprintf(stderr, "Unsupported. index = %d\n", i);
        return;
    }
    if (blank) {
        DrmDisableCrtc(drm_fd, display.monitor_crtc);
    } else if (display.monitor_crtc) {
        DrmEnableCrtc(drm_fd, display.monitor_crtc, display.GRSurfaceDrms[display.current_buffer],
                      &display.monitor_connector->connector_id);
        // Later flips go to the display unblanked last; blanking one leaves the choice as it was.
        active_display = i;
    }
}

bool MinuiBackendDrm::HasMultipleConnectors() {
    // Both buffers exist only if Init found a second connector and set it up completely.
    return drm[1].GRSurfaceDrms[0] && drm[1].GRSurfaceDrms[1];
}

// Turns off the CRTCs that connectors resolve to, apart from the main one. That includes the
// second display's, which stays dark until Blank(false) is called for it.
void MinuiBackendDrm::DisableNonMainCrtcs(int fd, drmModeRes* resources, drmModeCrtc* main_crtc) {
    for (int i = 0; i < resources->count_connectors; ++i) {
        drmModeConnector* connector = Drm().drmModeGetConnector(fd, resources->connectors[i]);
        if (!connector) continue;
        drmModeCrtc* crtc = FindCrtcForConnector(fd, resources, connector);
        Drm().drmModeFreeConnector(connector);
        if (!crtc) continue;
        // Several connectors can resolve to the same CRTC, so ids are compared; otherwise another
        // connector could switch off the main display.
        if (crtc->crtc_id != main_crtc->crtc_id) DrmDisableCrtc(fd, crtc);
        Drm().drmModeFreeCrtc(crtc);
    }
}

// Fills up to two slots, with built-in panels first in the order LVDS, eDP, DSI. The connectors
// stored here are owned by the slots until ReleaseDisplays.
bool MinuiBackendDrm::FindAndSetMonitor(int fd, drmModeRes* resources) {
    static const uint32_t kPanelTypes[] = {DRM_MODE_CONNECTOR_LVDS, DRM_MODE_CONNECTOR_eDP,
                                           DRM_MODE_CONNECTOR_DSI};
    int taken = 0;
    for (uint32_t type : kPanelTypes) {
        // Each search starts again from the first connector, so skip grows to step past those
        // already taken. Two DSI panels are found with skip 0 and skip 1, and fill slots 0 and 1.
        for (int skip = 0; taken < 2; ++skip) {
            int remaining = skip;
            drmModeConnector* connector = FindConnector(fd, resources, type, &remaining);
            if (!connector) break;
            drm[taken++].monitor_connector = connector;
        }
    }
    // With no built-in panel, the first usable connector of any type, such as an external monitor,
    // becomes the main display.
    if (taken == 0) {
        int skip = 0;
        drm[0].monitor_connector = FindConnector(fd, resources, 0, &skip);
    }
    if (!drm[0].monitor_connector) {
        fprintf(stderr, "Failed to find main monitor_connector\n");
        return false;
    }
    for (DrmInterface& display : drm) {
        if (display.monitor_connector)
            display.selected_mode = ChooseMode(display.monitor_connector);
    }
    return true;
}

GRSurface* MinuiBackendDrm::Init() {
    drmModeRes* res = nullptr;
    const std::string dir = platform::host::SysPath("/dev/dri");
    for (int i = 0; i < kDrmMaxCards; ++i) {
        std::string path = dir + "/card" + std::to_string(i);
        int fd = Drm().open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) continue;
        uint64_t cap = 0;
        // Without dumb buffers Create could not allocate anything, so such a card is passed over.
        if (Drm().drmGetCap(fd, DRM_CAP_DUMB_BUFFER, &cap) != 0 || cap == 0) {
            Drm().close(fd);
            continue;
        }
        res = Drm().drmModeGetResources(fd);
        if (!res) {
            Drm().close(fd);
            continue;
        }
        // A device with a CRTC and a connected connector that has modes.
        if (res->count_crtcs > 0 && res->count_connectors > 0) {
            int skip = 0;
            drmModeConnector* connector = FindConnector(fd, res, 0, &skip);
            if (connector) {
                // This connector only proved that the card is usable; FindAndSetMonitor fetches
                // its own copies. The break keeps both fd and res open for the setup below.
                Drm().drmModeFreeConnector(connector);
                drm_fd = fd;
                break;
            }
        }
        Drm().drmModeFreeResources(res);
        res = nullptr;
        Drm().close(fd);
    }
    if (drm_fd < 0 || !res) {
        perror("Failed to find/open a drm device");
        return nullptr;
    }

    bool ok = FindAndSetMonitor(drm_fd, res);
    for (int i = 0; ok && i < 2; ++i) {
        DrmInterface& display = drm[i];
        if (!display.monitor_connector) continue;
        display.monitor_crtc = FindCrtcForConnector(drm_fd, res, display.monitor_connector);
        if (!display.monitor_crtc) {
            fprintf(stderr, "Failed to find monitor_crtc, drm index=%d\n", i);
            ok = false;
            break;
        }
        // Replaces the mode the CRTC had with the chosen one in our copy; nothing changes on
        // screen until DrmEnableCrtc applies it.
        display.monitor_crtc->mode = display.monitor_connector->modes[display.selected_mode];
        const int width = display.monitor_crtc->mode.hdisplay;
        const int height = display.monitor_crtc->mode.vdisplay;
        display.GRSurfaceDrms[0] = GRSurfaceDrm::Create(drm_fd, width, height);
        display.GRSurfaceDrms[1] = GRSurfaceDrm::Create(drm_fd, width, height);
        if (!display.GRSurfaceDrms[0] || !display.GRSurfaceDrms[1]) {
            fprintf(stderr, "Failed to create GRSurfaceDrm, drm index=%d\n", i);
            ok = false;
            break;
        }
        display.current_buffer = 0;
    }
    if (ok) {
        DisableNonMainCrtcs(drm_fd, res, drm[0].monitor_crtc);
        // Shows buffer 1 while buffer 0 is returned for drawing, so the first frame is not painted
        // onto the visible buffer.
        ok = DrmEnableCrtc(drm_fd, drm[0].monitor_crtc, drm[0].GRSurfaceDrms[1],
                           &drm[0].monitor_connector->connector_id);
    }
    Drm().drmModeFreeResources(res);
    // The slots may be partly filled here; they are released when the caller destroys the backend.
    if (!ok) return nullptr;
    return drm[0].GRSurfaceDrms[0].get();
}

GRSurface* MinuiBackendDrm::Flip() {
    DrmInterface& display = drm[active_display];
    if (!display.monitor_connector) {
        fprintf(stderr, "Unsupported. active_display = %d\n", active_display);
        return nullptr;
    }
    // A member, not a local: an event that comes after the bounded wait gave
    // up must not write into a finished call's frame.
    ongoing_flip = true;
    // Only queues the flip and asks for a completion event. If that fails, current_buffer is
    // unchanged, so a later call tries the same buffer again.
    if (Drm().drmModePageFlip(drm_fd, display.monitor_crtc->crtc_id,
                              display.GRSurfaceDrms[display.current_buffer]->fb_id(),
                              DRM_MODE_PAGE_FLIP_EVENT, &ongoing_flip) != 0) {
        fprintf(stderr, "Failed to drmModePageFlip, active_display=%d: %s\n", active_display,
                strerror(errno));
        return nullptr;
    }
    // Handling an event needn't complete this flip, so the loop goes by the flag that
    // PageFlipComplete clears, not by poll's result alone.
    while (ongoing_flip) {
        pollfd fds{drm_fd, POLLIN, 0};
        // Bounded: a flip event that never comes counts as a failed poll.
        int ret = Drm().poll(&fds, 1, kFlipWaitMs);
        if (ret <= 0 || !(fds.revents & POLLIN)) {
            perror("Failed to poll() on drm fd");
            break;
        }
        drmEventContext evctx{};
        evctx.version = 4;
        evctx.page_flip_handler = PageFlipComplete;
        if (Drm().drmHandleEvent(drm_fd, &evctx) != 0) {
            perror("Failed to drmHandleEvent");
            break;
        }
    }
    // Also reached when the wait was given up: only a failure to queue the flip returns null. The
    // index alternates 0, 1, 0, and the buffer now selected is the next one to draw into.
    display.current_buffer = 1 - display.current_buffer;
    return display.GRSurfaceDrms[display.current_buffer].get();
}

void MinuiBackendDrm::ReleaseDisplays() {
    for (DrmInterface& display : drm) {
        if (display.monitor_connector) {
            // The CRTC is switched off before its framebuffers are removed below. Nulling the
            // pointers afterwards makes a second call harmless.
            DrmDisableCrtc(drm_fd, display.monitor_crtc);
            if (display.monitor_crtc) Drm().drmModeFreeCrtc(display.monitor_crtc);
            Drm().drmModeFreeConnector(display.monitor_connector);
            display.monitor_crtc = nullptr;
            display.monitor_connector = nullptr;
        }
        // Surfaces use the descriptor: released before it is closed.
        display.GRSurfaceDrms[0].reset();
        display.GRSurfaceDrms[1].reset();
    }
}

// Also runs after a failed or skipped Init: empty slots are passed over, and drm_fd is still -1 if
// no card was chosen.
MinuiBackendDrm::~MinuiBackendDrm() {
    ReleaseDisplays();
    if (drm_fd >= 0) Drm().close(drm_fd);
}
