#pragma once

// A KMS device for tests behind the DRM call table: cards with connectors,
// encoders, CRTCs and modes from a table, dumb buffers in memfd memory, flip
// events on the card's pollable descriptor, a fault per call, and a journal
// of calls and of the objects that are alive.

#include <poll.h>
#include <xf86drm.h>
#include <xf86drmMode.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace minui::testing {

struct FakeMode {
    int width;
    int height;
    int refresh;
    uint32_t type = 0;  // 8: preferred
};

struct FakeConnector {
    uint32_t id;
    uint32_t type;  // DRM_MODE_CONNECTOR_*
    bool connected = true;
    std::vector<FakeMode> modes;
    uint32_t encoder_id = 0;  // the encoder in use; 0: none
    std::vector<uint32_t> encoders;
};

struct FakeEncoder {
    uint32_t id;
    uint32_t crtc_id = 0;  // 0: none
    uint32_t possible_crtcs = 0;
};

struct FakeCard {
    bool dumb_buffers = true;
    std::vector<FakeConnector> connectors;
    std::vector<FakeEncoder> encoders;
    std::vector<uint32_t> crtcs;
};

// One display of `width` × `height` on connector 31 (eDP unless `type`),
// encoder 21 on CRTC 11.
FakeCard SingleDisplayCard(int width = 64, int height = 48, uint32_t type = DRM_MODE_CONNECTOR_eDP);

class FakeKms {
  public:
    explicit FakeKms(std::vector<FakeCard> cards);
    ~FakeKms();
    FakeKms(const FakeKms&) = delete;
    FakeKms& operator=(const FakeKms&) = delete;

    // The `nth` call (from 1) of `call` fails.
    void FailCall(const std::string& call, int nth = 1);
    // Flip events are not sent (the backend's wait must end by itself).
    bool hold_flip_events = false;

    struct SetCrtc {
        uint32_t crtc;
        uint32_t fb;
        std::vector<uint32_t> connectors;
        int mode_width;  // -1: no mode
    };
    std::vector<SetCrtc> set_crtcs;
    struct Flip {
        uint32_t crtc;
        uint32_t fb;
    };
    std::vector<Flip> flips;
    std::vector<uint32_t> fb_formats;  // DRM format of each framebuffer added
    std::vector<std::string> journal;  // "open card0", "close card0", ...

    // Objects alive now ("fd card0", "res", "connector 31", "dumb 1", "fb 1", "map 1", ...).
    std::vector<std::string> Live() const;
    // The pixel bytes of the dumb buffer behind framebuffer `fb`.
    std::string FramebufferBytes(uint32_t fb) const;

    // The table's entry points, by name.
    int Open(const char* path, int flags);
    int Close(int fd);
    void* Mmap(void* addr, size_t length, int prot, int flags, int fd, off_t offset);
    int Munmap(void* addr, size_t length);
    int Poll(pollfd* fds, nfds_t nfds, int timeout);
    int GetCap(int fd, uint64_t capability, uint64_t* value);
    drmModeResPtr GetResources(int fd);
    void FreeResources(drmModeResPtr ptr);
    drmModeConnectorPtr GetConnector(int fd, uint32_t id);
    void FreeConnector(drmModeConnectorPtr ptr);
    drmModeEncoderPtr GetEncoder(int fd, uint32_t id);
    void FreeEncoder(drmModeEncoderPtr ptr);
    drmModeCrtcPtr GetCrtc(int fd, uint32_t id);
    void FreeCrtc(drmModeCrtcPtr ptr);
    int SetCrtcCall(int fd, uint32_t crtc, uint32_t fb, uint32_t* connectors, int count,
                    drmModeModeInfoPtr mode);
    int AddFB2(int fd, uint32_t width, uint32_t height, uint32_t format, const uint32_t handles[4],
               const uint32_t pitches[4], uint32_t* buf_id);
    int RmFB(int fd, uint32_t fb);
    int Ioctl(int fd, unsigned long request, void* arg);
    int PageFlip(int fd, uint32_t crtc, uint32_t fb, void* user_data);
    int HandleEvent(int fd, drmEventContextPtr evctx);

  private:
    struct Dumb {
        int memfd;
        uint64_t size;
    };
    bool Fault(const char* call);
    const FakeCard* CardOf(int fd) const;

    std::vector<FakeCard> cards_;
    std::map<std::string, std::set<int>> faults_;
    std::map<std::string, int> calls_;
    std::map<int, int> fds_;  // descriptor -> card
    std::set<const void*> res_, connectors_, encoders_, crtcs_;
    std::map<uint32_t, Dumb> dumbs_;
    std::map<uint32_t, uint32_t> fbs_;  // fb -> handle
    std::map<void*, uint32_t> maps_;    // address -> handle
    std::vector<void*> pending_flips_;
    uint32_t next_handle_ = 1;
    uint32_t next_fb_ = 100;
};

}  // namespace minui::testing
