// sim-mcu: the simulated display MCU at device files, on FUSE.
//
//   sim-mcu <mountpoint> <config> <framebuffer.png> [<transcript>]
//
// The mount holds the four channel devices (solvane_display, solvane_render,
// solvane_brightness, solvane_dorvo: one message per write, one per read,
// poll reporting real readiness) and three sysfs-like files (display_select,
// brightness, panel_power_state) that keep what is written. The protocol core
// is the one the tests use. What the MCU receives is printed on stdout, or
// written to <transcript>.

#define FUSE_USE_VERSION 31

#include <errno.h>
#include <fuse.h>
#include <png.h>
#include <poll.h>
#include <string.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "McuConfig.h"
#include "Transcript.h"
#include "sim/mcu/McuCore.h"

namespace {

using sim::mcu::Bytes;
using sim::mcu::Device;

// Bounds how long a read can hold a FUSE worker thread.
constexpr int kReadWaitMs = 1000;  // a read with nothing waiting gives EAGAIN after this

// One open of a channel device, with the replies it has not read yet. The link owns its poll
// handle and must destroy it exactly once. Once hungUp is set it stays set, and a new open starts
// with a fresh link.
struct Link {
    Device device;
    std::deque<Bytes> queue;
    fuse_pollhandle* poll = nullptr;
    bool hungUp = false;
};

struct PanelFile {
    std::string content;
    std::vector<std::string> history;
};

// State shared by the FUSE callbacks, which run on several threads. The mutex guards the core, the
// transcript, the links and the files alike.
struct Mcu {
    std::mutex mutex;
    std::condition_variable changed;
    sim::mcu::McuCore core;
    sim::mcu::Transcript transcript{stdout};
    std::map<uint64_t, Link> links;
    // Starts at 1 because handle 0 marks a panel file. Numbers are not reused, so an old value in
    // latest cannot point to a newer link.
    uint64_t nextFh = 1;
    // The handle of the newest open for each device, which is where replies are delivered. 0 means
    // the device was never opened and matches no link.
    uint64_t latest[sim::mcu::kDeviceCount] = {};
    std::map<std::string, PanelFile> files;
};
Mcu* gMcu = nullptr;

const std::map<std::string, Device> kChannels = {{"solvane_display", Device::kDisplay},
                                                 {"solvane_render", Device::kRender},
                                                 {"solvane_brightness", Device::kBrightness},
                                                 {"solvane_dorvo", Device::kDorvo}};

// Call with the mutex held. A poll handle serves one notification, so it is destroyed and cleared
// here, and the next Poll supplies another.
void Wake(Link& link) {
    if (link.poll != nullptr) {
        fuse_notify_poll(link.poll);
        fuse_pollhandle_destroy(link.poll);
        link.poll = nullptr;
    }
}

int GetAttr(const char* path, struct stat* st, fuse_file_info*) {
    memset(st, 0, sizeof(*st));
    const std::string name = path + 1;
    if (std::string(path) == "/") {
        st->st_mode = S_IFDIR | 0755;
        st->st_nlink = 2;
        return 0;
    }
    std::lock_guard<std::mutex> lock(gMcu->mutex);
    if (kChannels.count(name)) {
        // Size stays 0 for a channel, as its messages have no file length. The direct_io flag set
        // in Open lets reads through regardless.
        st->st_mode = S_IFREG | 0666;
    } else if (auto it = gMcu->files.find(name); it != gMcu->files.end()) {
        st->st_mode = S_IFREG | 0666;
        st->st_size = static_cast<off_t>(it->second.content.size());
    } else {
        return -ENOENT;
    }
    st->st_nlink = 1;
    return 0;
}

int ReadDir(const char*, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
            fuse_readdir_flags) {
    fill(buffer, ".", nullptr, 0, fuse_fill_dir_flags(0));
    fill(buffer, "..", nullptr, 0, fuse_fill_dir_flags(0));
    for (const auto& [name, device] : kChannels)
        fill(buffer, name.c_str(), nullptr, 0, fuse_fill_dir_flags(0));
    std::lock_guard<std::mutex> lock(gMcu->mutex);
    for (const auto& [name, file] : gMcu->files)
        fill(buffer, name.c_str(), nullptr, 0, fuse_fill_dir_flags(0));
    return 0;
}

int Open(const char* path, fuse_file_info* fi) {
    const std::string name = path + 1;
    fi->direct_io = 1;  // every read and write reaches us whole
    fi->nonseekable = 1;
    std::lock_guard<std::mutex> lock(gMcu->mutex);
    auto channel = kChannels.find(name);
    if (channel == kChannels.end()) {
        if (!gMcu->files.count(name)) return -ENOENT;
        fi->fh = 0;
        return 0;
    }
    const uint64_t fh = gMcu->nextFh++;
    gMcu->links[fh] = Link{channel->second, {}, nullptr, false};
    // A second open of the same device takes over its replies, while the older link keeps what is
    // already queued.
    gMcu->latest[static_cast<int>(channel->second)] = fh;
    fi->fh = fh;
    return 0;
}

// The device's entry in latest may still name the erased link. Write then finds no link for it and
// drops the reply. Panel files have handle 0, so nothing is found for them.
int Release(const char*, fuse_file_info* fi) {
    std::lock_guard<std::mutex> lock(gMcu->mutex);
    auto it = gMcu->links.find(fi->fh);
    if (it != gMcu->links.end()) {
        if (it->second.poll != nullptr) fuse_pollhandle_destroy(it->second.poll);
        gMcu->links.erase(it);
    }
    return 0;
}

// The requested length is not used: a panel file is emptied and its history kept. Other names are
// accepted without effect.
int Truncate(const char* path, off_t, fuse_file_info*) {
    std::lock_guard<std::mutex> lock(gMcu->mutex);
    auto it = gMcu->files.find(path + 1);
    if (it != gMcu->files.end()) it->second.content.clear();
    return 0;
}

int Write(const char* path, const char* data, size_t size, off_t, fuse_file_info* fi) {
    std::lock_guard<std::mutex> lock(gMcu->mutex);
    if (fi->fh == 0) {  // a panel file: a write replaces the value, as in sysfs
        auto it = gMcu->files.find(path + 1);
        if (it == gMcu->files.end()) return -ENOENT;
        it->second.content.assign(data, size);
        // Recorded before the transcript call, so the printed history ends with the value just
        // written.
        it->second.history.push_back(it->second.content);
        gMcu->transcript.FileWrite(it->first, it->second.content, it->second.history);
        return static_cast<int>(size);
    }
    auto link = gMcu->links.find(fi->fh);
    if (link == gMcu->links.end()) return -EBADF;
    // These checks come before the transcript and the core, so a refused message leaves no trace
    // in either. A message of 255 bytes passes and one of 256 is refused.
    if (link->second.hungUp) return -EPIPE;
    if (size > 255) return -EMSGSIZE;
    const auto* bytes = reinterpret_cast<const uint8_t*>(data);
    gMcu->transcript.Request(link->second.device, bytes, size);
    // The demo sets no faults, so replies go out at once (delays do not apply).
    for (const auto& out : gMcu->core.Handle(link->second.device, bytes, size)) {
        // The target is chosen by the reply's device, not by the link that wrote, so a request on
        // one channel can be answered on another. With no open link there, the reply is lost.
        auto to = gMcu->links.find(gMcu->latest[static_cast<int>(out.device)]);
        if (to == gMcu->links.end()) continue;
        if (out.hangUp) {
            to->second.hungUp = true;
        } else {
            to->second.queue.push_back(out.bytes);
        }
        Wake(to->second);
    }
    // Readers of all links wait on this one condition, so each must wake and test its own queue.
    // Waking a single reader could pick one whose link got nothing.
    gMcu->changed.notify_all();
    return static_cast<int>(size);
}

int Read(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
    std::unique_lock<std::mutex> lock(gMcu->mutex);
    if (fi->fh == 0) {
        auto it = gMcu->files.find(path + 1);
        if (it == gMcu->files.end()) return -ENOENT;
        const std::string& c = it->second.content;
        // Returning 0 signals end of file, and it also keeps the subtraction below from wrapping.
        if (offset >= static_cast<off_t>(c.size())) return 0;
        const size_t n = std::min(size, c.size() - size_t(offset));
        memcpy(buffer, c.data() + offset, n);
        return static_cast<int>(n);
    }
    const uint64_t fh = fi->fh;
    // Looks the link up by number each time, because the wait gives up the mutex and Release may
    // erase the link meanwhile. A reference held across the wait could dangle.
    auto ready = [&] {
        auto it = gMcu->links.find(fh);
        return it == gMcu->links.end() || it->second.hungUp || !it->second.queue.empty();
    };
    gMcu->changed.wait_for(lock, std::chrono::milliseconds(kReadWaitMs), ready);
    auto it = gMcu->links.find(fh);
    if (it == gMcu->links.end()) return -EBADF;
    // Replies queued before a hang-up are still delivered. Only when the queue is empty does a
    // hung-up link read as end of file, and a live one as EAGAIN.
    if (it->second.queue.empty()) return it->second.hungUp ? 0 : -EAGAIN;
    Bytes message = std::move(it->second.queue.front());
    it->second.queue.pop_front();
    // One read takes one whole message: reading a 20-byte reply into 8 bytes returns the first 8,
    // and the rest is gone.
    const size_t n = std::min(size, message.size());
    memcpy(buffer, message.data(), n);
    return static_cast<int>(n);
}

int Poll(const char*, fuse_file_info* fi, fuse_pollhandle* ph, unsigned* revents) {
    std::lock_guard<std::mutex> lock(gMcu->mutex);
    auto it = gMcu->links.find(fi->fh);
    if (it == gMcu->links.end()) {
        *revents = POLLIN | POLLOUT;  // panel files never block
        if (ph != nullptr) fuse_pollhandle_destroy(ph);
        return 0;
    }
    Link& link = it->second;
    // The handle passed in becomes ours to destroy. It is stored under the same lock that covers
    // the queue test below, so a reply arriving later finds it and wakes the poller. An older
    // handle is replaced, leaving at most one per link.
    if (ph != nullptr) {
        if (link.poll != nullptr) fuse_pollhandle_destroy(link.poll);
        link.poll = ph;
    }
    *revents = POLLOUT;
    if (!link.queue.empty()) *revents |= POLLIN;
    if (link.hungUp) *revents |= POLLHUP;
    return 0;
}

bool LoadPng(const char* path, uint32_t* width, uint32_t* height, Bytes* bgra) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return false;
    // Set before the size is computed, as PNG_IMAGE_SIZE depends on it: at four bytes a pixel, a 2
    // by 3 image needs 24 bytes. libpng converts other PNG layouts to this one while reading.
    image.format = PNG_FORMAT_BGRA;
    bgra->resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bgra->data(), 0, nullptr)) return false;
    *width = image.width;
    *height = image.height;
    return true;
}

}  // namespace

// Transcript, settings and image are all loaded before mounting, so a bad argument ends with
// status 2 and no mount appears.
int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        fprintf(stderr, "usage: sim-mcu <mountpoint> <config> <framebuffer.png> [<transcript>]\n");
        return 2;
    }
    FILE* transcript = stdout;
    // Append mode keeps the transcripts of earlier runs.
    if (argc == 5 && (transcript = fopen(argv[4], "a")) == nullptr) {
        perror(argv[4]);
        return 2;
    }
    sim::mcu::McuConfig config;
    std::string error;
    if (!sim::mcu::LoadMcuConfig(argv[2], &config, &error)) {
        fprintf(stderr, "sim-mcu: %s\n", error.c_str());
        return 2;
    }
    uint32_t width = 0, height = 0;
    Bytes frame;
    if (!LoadPng(argv[3], &width, &height, &frame)) {
        fprintf(stderr, "sim-mcu: cannot read the PNG %s\n", argv[3]);
        return 2;
    }
    static Mcu mcu;
    mcu.transcript = sim::mcu::Transcript(transcript);
    // The callbacks reach the state only through this pointer, so it must be set before fuse_main
    // starts serving.
    gMcu = &mcu;
    mcu.core.SetCapabilityReport(config.CapabilityReport());
    mcu.core.SetSnapshot(config.snapshot);
    mcu.core.SetDorvoVersion(config.dorvoVersion);
    mcu.core.SetBrightnessDbv(config.brightnessDbv);
    mcu.core.SetFramebuffer(1, width, height, std::move(frame));
    // The starting contents come with empty histories, so only values written through the mount
    // show up there.
    mcu.files["display_select"] = {"", {}};
    mcu.files["brightness"] = {config.backlight, {}};
    mcu.files["panel_power_state"] = {config.panelState, {}};
    mcu.transcript.Line("serving " + std::string(argv[1]) + ", framebuffer " +
                        std::to_string(width) + "x" + std::to_string(height) + " from " + argv[3]);

    fuse_operations ops{};
    ops.getattr = GetAttr;
    ops.readdir = ReadDir;
    ops.open = Open;
    ops.release = Release;
    ops.read = Read;
    ops.write = Write;
    ops.truncate = Truncate;
    ops.poll = Poll;
    // Five arguments and a closing null, matching the count given to fuse_main. Staying in the
    // foreground keeps stdout usable for the transcript, as FUSE would otherwise detach it.
    char* args[] = {argv[0],
                    argv[1],
                    const_cast<char*>("-f"),
                    const_cast<char*>("-o"),
                    const_cast<char*>("default_permissions,fsname=sim-mcu,max_threads=16"),
                    nullptr};
    // Blocks until the file system is unmounted, and its status becomes the exit code.
    const int status = fuse_main(5, args, &ops, nullptr);
    // Files still open when the mount went away were never released.
    std::lock_guard<std::mutex> lock(mcu.mutex);
    for (auto& [fh, link] : mcu.links) {
        if (link.poll != nullptr) fuse_pollhandle_destroy(link.poll);
        link.poll = nullptr;
    }
    return status;
}
