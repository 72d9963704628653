/*
 * Emulates DRM cards in memory behind the hooked DRM calls. Opening a card yields an eventfd, and
 * that descriptor identifies the card in later calls. Dumb buffers are memfds, reached from a
 * handle, then from a framebuffer id, and mapped for real so that drawn pixels can be read back.
 * Objects handed out are tracked until released, which lets Live report leaks, while the journal
 * and the call records keep the order of events. FailCall schedules errors that Fault raises
 * inside the individual calls.
 */
#include "fake_kms.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "device_calls.h"
#include "platform/host/sys_path.h"

namespace minui::testing {
namespace {

// The hooks are plain function pointers and cannot carry an object, so they find the current fake
// here.
FakeKms* g_fake = nullptr;
// A buffer's mapping offset is its handle shifted by this amount: handle 3 gives 196608. The low
// 16 bits stay zero, which keeps the offset aligned for pages of up to 64 KiB.
constexpr uint64_t kMapOffsetShift = 16;

// The entries are matched by position, so their order has to follow the members of DrmCalls.
// Arguments that the fake has no use for are dropped here.
const DrmCalls kHook{
    [](const char* path, int flags) { return g_fake->Open(path, flags); },
    [](int fd) { return g_fake->Close(fd); },
    [](void* addr, size_t length, int prot, int flags, int fd, off_t offset) {
        return g_fake->Mmap(addr, length, prot, flags, fd, offset);
    },
    [](void* addr, size_t length) { return g_fake->Munmap(addr, length); },
    [](pollfd* fds, nfds_t nfds, int timeout) { return g_fake->Poll(fds, nfds, timeout); },
    [](int fd, uint64_t cap, uint64_t* value) { return g_fake->GetCap(fd, cap, value); },
    [](int fd) { return g_fake->GetResources(fd); },
    [](drmModeResPtr p) { g_fake->FreeResources(p); },
    [](int fd, uint32_t id) { return g_fake->GetConnector(fd, id); },
    [](drmModeConnectorPtr p) { g_fake->FreeConnector(p); },
    [](int fd, uint32_t id) { return g_fake->GetEncoder(fd, id); },
    [](drmModeEncoderPtr p) { g_fake->FreeEncoder(p); },
    [](int fd, uint32_t id) { return g_fake->GetCrtc(fd, id); },
    [](drmModeCrtcPtr p) { g_fake->FreeCrtc(p); },
    [](int fd, uint32_t crtc, uint32_t fb, uint32_t, uint32_t, uint32_t* connectors, int count,
       drmModeModeInfoPtr mode) {
        return g_fake->SetCrtcCall(fd, crtc, fb, connectors, count, mode);
    },
    [](int fd, uint32_t width, uint32_t height, uint32_t format, const uint32_t handles[4],
       const uint32_t pitches[4], const uint32_t*, uint32_t* buf_id,
       uint32_t) { return g_fake->AddFB2(fd, width, height, format, handles, pitches, buf_id); },
    [](int fd, uint32_t fb) { return g_fake->RmFB(fd, fb); },
    [](int fd, unsigned long request, void* arg) { return g_fake->Ioctl(fd, request, arg); },
    [](int fd, uint32_t crtc, uint32_t fb, uint32_t, void* user_data) {
        return g_fake->PageFlip(fd, crtc, fb, user_data);
    },
    [](int fd, drmEventContextPtr evctx) { return g_fake->HandleEvent(fd, evctx); },
};

template <typename T>
T* Calloc(size_t n) {
    // An empty list still gets one zeroed element, so the pointer is non-null even when the count
    // beside it is 0.
    return static_cast<T*>(calloc(n ? n : 1, sizeof(T)));
}

}  // namespace

// The objects are linked by id: connector 31 names encoder 21, which names CRTC 11.
FakeCard SingleDisplayCard(int width, int height, uint32_t type) {
    FakeCard card;
    card.crtcs = {11};
    card.encoders = {{21, 11, 1}};
    card.connectors = {{31, type, true, {{width, height, 60, 8}}, 21, {21}}};
    return card;
}

FakeKms::FakeKms(std::vector<FakeCard> cards) : cards_(std::move(cards)) {
    g_fake = this;
    SetDrmCallsForTesting(&kHook);
}

FakeKms::~FakeKms() {
    // A newer fake may have taken over already.
    if (g_fake == this) {
        SetDrmCallsForTesting(nullptr);
        g_fake = nullptr;
    }
    for (auto& [fd, card] : fds_) close(fd);
    for (auto& [handle, dumb] : dumbs_) close(dumb.memfd);
}

// Counting starts at 1 with the construction of the fake, not with this call. After
// FailCall("mmap", 2) the second card mapping fails, and it does so at once if one had already
// been made. Several numbers can be scheduled for the same call.
void FakeKms::FailCall(const std::string& call, int nth) { faults_[call].insert(nth); }

bool FakeKms::Fault(const char* call) {
    // Counts the call even when no fault is planned for it. Most callers test the descriptor
    // first, so a call on a descriptor that is not a card's does not advance the count.
    int n = ++calls_[call];
    auto it = faults_.find(call);
    if (it == faults_.end() || !it->second.count(n)) return false;
    journal.push_back(std::string("fault ") + call);
    errno = EIO;
    return true;
}

const FakeCard* FakeKms::CardOf(int fd) const {
    auto it = fds_.find(fd);
    // Null means the descriptor was not opened through Open or has been closed since. Close and
    // Mmap pass such descriptors on to the system, while the DRM calls fail.
    return it == fds_.end() ? nullptr : &cards_[it->second];
}

// Lists what has been handed out and not yet released, one entry per object; an empty list means
// nothing leaked.
std::vector<std::string> FakeKms::Live() const {
    std::vector<std::string> live;
    for (auto& [fd, card] : fds_) live.push_back("fd card" + std::to_string(card));
    for (size_t i = 0; i < res_.size(); ++i) live.push_back("res");
    for (size_t i = 0; i < connectors_.size(); ++i) live.push_back("connector");
    for (size_t i = 0; i < encoders_.size(); ++i) live.push_back("encoder");
    for (size_t i = 0; i < crtcs_.size(); ++i) live.push_back("crtc");
    for (auto& [handle, dumb] : dumbs_) live.push_back("dumb " + std::to_string(handle));
    for (auto& [fb, handle] : fbs_) live.push_back("fb " + std::to_string(fb));
    for (auto& [addr, handle] : maps_) live.push_back("map " + std::to_string(handle));
    return live;
}

std::string FakeKms::FramebufferBytes(uint32_t fb) const {
    auto f = fbs_.find(fb);
    if (f == fbs_.end()) return {};
    // Throws if the dumb buffer was closed while its framebuffer id is still registered.
    const Dumb& dumb = dumbs_.at(f->second);
    std::string bytes(dumb.size, '\0');
    // Reads the memfd behind the buffer, which shares its pages with a shared mapping, so drawn
    // pixels appear here without any flip. The padding at the end of each row is included.
    if (pread(dumb.memfd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
        return {};
    }
    return bytes;
}

int FakeKms::Open(const char* path, int /*flags*/) {
    std::string prefix = platform::host::SysPath("/dev/dri") + "/card";
    std::string p(path);
    // The fault is tested first, so every open counts, including paths outside the card directory.
    // Either way the caller sees ENOENT, which replaces the EIO set by Fault.
    if (Fault("open") || p.compare(0, prefix.size(), prefix) != 0) {
        errno = ENOENT;
        return -1;
    }
    int card = atoi(p.c_str() + prefix.size());
    if (card < 0 || card >= static_cast<int>(cards_.size())) {
        errno = ENOENT;
        return -1;
    }
    // An eventfd is a real descriptor that poll understands: PageFlip makes it readable and
    // HandleEvent drains it. Being non-blocking, a read without a pending flip fails instead of
    // hanging.
    int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    fds_[fd] = card;
    journal.push_back("open card" + std::to_string(card));
    return fd;
}

int FakeKms::Close(int fd) {
    auto it = fds_.find(fd);
    if (it == fds_.end()) return close(fd);
    journal.push_back("close card" + std::to_string(it->second));
    fds_.erase(it);
    return close(fd);
}

void* FakeKms::Mmap(void* addr, size_t length, int prot, int flags, int fd, off_t offset) {
    if (!CardOf(fd)) return mmap(addr, length, prot, flags, fd, offset);
    if (Fault("mmap")) return MAP_FAILED;
    // Undoes the shift made by DRM_IOCTL_MODE_MAP_DUMB: offset 196608 leads back to handle 3.
    uint32_t handle = static_cast<uint32_t>(static_cast<uint64_t>(offset) >> kMapOffsetShift);
    auto it = dumbs_.find(handle);
    if (it == dumbs_.end() || length > it->second.size) {
        errno = EINVAL;
        return MAP_FAILED;
    }
    // The offset only served to name the buffer; each buffer has its own memfd, mapped from its
    // start.
    void* p = mmap(addr, length, prot, flags, it->second.memfd, 0);
    if (p != MAP_FAILED) maps_[p] = handle;
    return p;
}

int FakeKms::Munmap(void* addr, size_t length) {
    // Addresses that did not come from a card mapping are simply not found, and are still unmapped
    // below.
    maps_.erase(addr);
    return munmap(addr, length);
}

int FakeKms::Poll(pollfd* fds, nfds_t nfds, int timeout) {
    if (Fault("poll")) return -1;
    // Held events: the wait would last its whole bound; answer at once.
    if (hold_flip_events) return 0;
    return poll(fds, nfds, timeout);
}

int FakeKms::GetCap(int fd, uint64_t capability, uint64_t* value) {
    const FakeCard* card = CardOf(fd);
    if (!card || Fault("drmGetCap")) return -EINVAL;
    *value = capability == DRM_CAP_DUMB_BUFFER && card->dumb_buffers ? 1 : 0;
    return 0;
}

drmModeResPtr FakeKms::GetResources(int fd) {
    const FakeCard* card = CardOf(fd);
    if (!card || Fault("drmModeGetResources")) return nullptr;
    // Built as a fresh copy with separately allocated arrays, which FreeResources releases one by
    // one. Later changes by the caller do not reach the card description.
    auto* res = Calloc<drmModeRes>(1);
    res->count_crtcs = static_cast<int>(card->crtcs.size());
    res->crtcs = Calloc<uint32_t>(card->crtcs.size());
    for (size_t i = 0; i < card->crtcs.size(); ++i) res->crtcs[i] = card->crtcs[i];
    res->count_encoders = static_cast<int>(card->encoders.size());
    res->encoders = Calloc<uint32_t>(card->encoders.size());
    for (size_t i = 0; i < card->encoders.size(); ++i) res->encoders[i] = card->encoders[i].id;
    res->count_connectors = static_cast<int>(card->connectors.size());
    res->connectors = Calloc<uint32_t>(card->connectors.size());
    for (size_t i = 0; i < card->connectors.size(); ++i) {
        res->connectors[i] = card->connectors[i].id;
    }
    res_.insert(res);
    return res;
}

void FakeKms::FreeResources(drmModeResPtr ptr) {
    if (!ptr) return;
    // The pointer leaves the set before its memory is freed, so Live stops counting it.
    res_.erase(ptr);
    free(ptr->crtcs);
    free(ptr->encoders);
    free(ptr->connectors);
    free(ptr);
}

drmModeConnectorPtr FakeKms::GetConnector(int fd, uint32_t id) {
    const FakeCard* card = CardOf(fd);
    if (!card || Fault("drmModeGetConnector")) return nullptr;
    for (const FakeConnector& c : card->connectors) {
        // Ids are looked up in this card's list only; an unknown id falls through to ENOENT.
        if (c.id != id) continue;
        auto* connector = Calloc<drmModeConnector>(1);
        connector->connector_id = c.id;
        connector->connector_type = c.type;
        connector->encoder_id = c.encoder_id;
        connector->connection = c.connected ? DRM_MODE_CONNECTED : DRM_MODE_DISCONNECTED;
        connector->count_modes = static_cast<int>(c.modes.size());
        connector->modes = Calloc<drmModeModeInfo>(c.modes.size());
        for (size_t i = 0; i < c.modes.size(); ++i) {
            connector->modes[i].hdisplay = static_cast<uint16_t>(c.modes[i].width);
            connector->modes[i].vdisplay = static_cast<uint16_t>(c.modes[i].height);
            connector->modes[i].vrefresh = static_cast<uint32_t>(c.modes[i].refresh);
            connector->modes[i].type = c.modes[i].type;
        }
        connector->count_encoders = static_cast<int>(c.encoders.size());
        connector->encoders = Calloc<uint32_t>(c.encoders.size());
        for (size_t i = 0; i < c.encoders.size(); ++i) connector->encoders[i] = c.encoders[i];
        connectors_.insert(connector);
        return connector;
    }
    errno = ENOENT;
    return nullptr;
}

void FakeKms::FreeConnector(drmModeConnectorPtr ptr) {
    if (!ptr) return;
    // Same order as for the resources: untrack, then free the inner arrays, then the structure
    // that points to them.
    connectors_.erase(ptr);
    free(ptr->modes);
    free(ptr->encoders);
    free(ptr);
}

drmModeEncoderPtr FakeKms::GetEncoder(int fd, uint32_t id) {
    const FakeCard* card = CardOf(fd);
    if (!card || Fault("drmModeGetEncoder")) return nullptr;
    for (const FakeEncoder& e : card->encoders) {
        if (e.id != id) continue;
        auto* encoder = Calloc<drmModeEncoder>(1);
        encoder->encoder_id = e.id;
        encoder->crtc_id = e.crtc_id;
        encoder->possible_crtcs = e.possible_crtcs;
        encoders_.insert(encoder);
        return encoder;
    }
    errno = ENOENT;
    return nullptr;
}

void FakeKms::FreeEncoder(drmModeEncoderPtr ptr) {
    if (!ptr) return;
    encoders_.erase(ptr);
    free(ptr);
}

drmModeCrtcPtr FakeKms::GetCrtc(int fd, uint32_t id) {
    const FakeCard* card = CardOf(fd);
    if (!card || Fault("drmModeGetCrtc")) return nullptr;
    for (uint32_t c : card->crtcs) {
        if (c != id) continue;
        // Only the id is filled in. The other fields stay zero, so the saved state shows no
        // framebuffer and no valid mode.
        auto* crtc = Calloc<drmModeCrtc>(1);
        crtc->crtc_id = c;
        crtcs_.insert(crtc);
        return crtc;
    }
    errno = ENOENT;
    return nullptr;
}

void FakeKms::FreeCrtc(drmModeCrtcPtr ptr) {
    if (!ptr) return;
    crtcs_.erase(ptr);
    free(ptr);
}

int FakeKms::SetCrtcCall(int fd, uint32_t crtc, uint32_t fb, uint32_t* connectors, int count,
                         drmModeModeInfoPtr mode) {
    if (!CardOf(fd) || Fault("drmModeSetCrtc")) return -EIO;
    // Framebuffer 0 is allowed, as it is how a CRTC is switched off; any other id must be
    // registered.
    if (fb != 0 && !fbs_.count(fb)) return -ENOENT;
    // The connector list is copied because the array belongs to the caller. A width of -1 records
    // that no mode was passed.
    set_crtcs.push_back({crtc, fb, std::vector<uint32_t>(connectors, connectors + count),
                         mode ? mode->hdisplay : -1});
    journal.push_back("setcrtc " + std::to_string(crtc) + " fb " + std::to_string(fb));
    return 0;
}

int FakeKms::AddFB2(int fd, uint32_t /*width*/, uint32_t /*height*/, uint32_t format,
                    const uint32_t handles[4], const uint32_t* /*pitches*/, uint32_t* buf_id) {
    if (!CardOf(fd) || Fault("drmModeAddFB2")) return -EIO;
    // Only the first plane is looked at, and its handle must belong to a live dumb buffer. Ids are
    // counted upwards and not reused, so a stale id cannot match a newer framebuffer.
    if (!dumbs_.count(handles[0])) return -ENOENT;
    *buf_id = next_fb_++;
    fbs_[*buf_id] = handles[0];
    fb_formats.push_back(format);
    return 0;
}

int FakeKms::RmFB(int fd, uint32_t fb) {
    if (!CardOf(fd) || !fbs_.count(fb)) return -ENOENT;
    // Drops just the id; the dumb buffer behind it lives on until DRM_IOCTL_GEM_CLOSE.
    fbs_.erase(fb);
    return 0;
}

int FakeKms::Ioctl(int fd, unsigned long request, void* arg) {
    if (!CardOf(fd)) {
        errno = EBADF;
        return -1;
    }
    if (request == DRM_IOCTL_MODE_CREATE_DUMB) {
        if (Fault("DRM_IOCTL_MODE_CREATE_DUMB")) return -1;
        auto* create = static_cast<drm_mode_create_dumb*>(arg);
        // Rows are rounded up to 64 bytes. At 32 bits per pixel a width of 100 needs 400 bytes and
        // gets a pitch of 448, so code that assumes width times 4 shows up as skewed rows.
        create->pitch = (create->width * create->bpp / 8 + 63) / 64 * 64;
        create->size = static_cast<uint64_t>(create->pitch) * create->height;
        create->handle = next_handle_++;
        // A memfd starts out zero-filled once sized, and can be both mapped by the caller and read
        // back by FramebufferBytes.
        int memfd = memfd_create("dumb", MFD_CLOEXEC);
        if (memfd < 0 || ftruncate(memfd, static_cast<off_t>(create->size)) != 0) return -1;
        dumbs_[create->handle] = {memfd, create->size};
        return 0;
    }
    if (request == DRM_IOCTL_MODE_MAP_DUMB) {
        if (Fault("DRM_IOCTL_MODE_MAP_DUMB")) return -1;
        auto* map = static_cast<drm_mode_map_dumb*>(arg);
        if (!dumbs_.count(map->handle)) return -1;
        // Not a position in any file, just the handle in a form that Mmap can decode.
        map->offset = static_cast<uint64_t>(map->handle) << kMapOffsetShift;
        return 0;
    }
    if (request == DRM_IOCTL_GEM_CLOSE) {
        auto* gem = static_cast<drm_gem_close*>(arg);
        auto it = dumbs_.find(gem->handle);
        if (it == dumbs_.end()) return -1;
        // Existing mappings survive this close and stay valid until they are unmapped, so Live can
        // still list a map whose buffer is gone.
        close(it->second.memfd);
        dumbs_.erase(it);
        return 0;
    }
    errno = ENOTTY;
    return -1;
}

int FakeKms::PageFlip(int fd, uint32_t crtc, uint32_t fb, void* user_data) {
    if (!CardOf(fd) || Fault("drmModePageFlip")) return -EIO;
    if (!fbs_.count(fb)) return -ENOENT;
    flips.push_back({crtc, fb});
    journal.push_back("flip " + std::to_string(crtc) + " fb " + std::to_string(fb));
    // With events held, the flip is recorded but no completion ever follows for it, not even after
    // the flag is cleared.
    if (!hold_flip_events) {
        pending_flips_.push_back(user_data);
        uint64_t one = 1;
        // The eventfd adds up what is written: two flips before a read leave a count of 2, which a
        // single read takes away.
        if (write(fd, &one, sizeof(one)) != sizeof(one)) return -EIO;
    }
    return 0;
}

int FakeKms::HandleEvent(int fd, drmEventContextPtr evctx) {
    if (!CardOf(fd) || Fault("drmHandleEvent")) return -1;
    uint64_t count = 0;
    // One read resets the counter, so the handler loop below has to serve every flip queued so
    // far, not just one.
    if (read(fd, &count, sizeof(count)) != sizeof(count)) return -1;
    journal.push_back("event");
    std::vector<void*> pending;
    // The list is emptied before any handler runs. A handler may queue the next flip, which then
    // goes into the fresh list with its own event and does not disturb this loop.
    pending.swap(pending_flips_);
    for (void* user_data : pending) {
        // Sequence number and time are passed as 0; just the user data tells the handler which
        // flip has completed.
        if (evctx->page_flip_handler) evctx->page_flip_handler(fd, 0, 0, 0, user_data);
    }
    return 0;
}

}  // namespace minui::testing
