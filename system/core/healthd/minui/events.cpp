// Input events: one epoll set over the evdev devices in /dev/input, and an
// inotify watch that adds devices appearing later.

#include <dirent.h>
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "device_calls.h"
#include "events_internal.h"
#include "minui/minui.h"
#include "platform/host/sys_path.h"

namespace {

// The two limits add up to kMaxEntries. Devices found by ev_init count against the first; all that
// comes through ev_add_fd, including the inotify descriptor and devices plugged in later, counts
// against the second.
constexpr size_t kMaxDevices = 16;
constexpr size_t kMaxMiscFds = 16;
constexpr size_t kMaxEntries = 32;
constexpr int kKeyCodes = 768;  // KEY_MAX + 1 on the device
constexpr int kSwitchCodes = 17;
constexpr size_t kInotifyHeader = offsetof(inotify_event, name);

// An event is the host's input_event (24 bytes here); 16 on the 32-bit device.
static_assert(sizeof(void*) != 4 || sizeof(input_event) == 16, "input_event of the device");

struct FdInfo {
    android::base::unique_fd fd;
    ev_callback cb;
};

android::base::unique_fd g_epoll_fd;
epoll_event g_polled_events[kMaxEntries];
int g_polled_events_count = 0;
// Slots 0 to ev_count - 1 are in use. epoll holds the address of each slot, so an entry must not
// move while registered. ev_init fills the device slots before it adds the inotify descriptor, so
// slots 0 to ev_dev_count - 1 are the input devices SyncState walks.
FdInfo ev_fdinfo[kMaxEntries];
size_t ev_count = 0;
size_t ev_dev_count = 0;
size_t ev_misc_count = 0;
bool g_allow_touch_inputs = true;
ev_callback g_saved_input_cb;

std::string InputDir() { return platform::host::SysPath("/dev/input"); }

// With 64-bit longs, bit 116 is bit 52 of word 1. The caller must keep the bit within the array.
bool TestBit(size_t bit, const unsigned long* array) {
    constexpr size_t kBits = sizeof(unsigned long) * 8;
    return (array[bit / kBits] >> (bit % kBits)) & 1;
}

// The device's event-type bits, or false when they cannot be read.
bool ReadTypeBits(int fd, unsigned long* ev_bits) {
    // The request reads 4 bytes: type codes 0-31.
    ev_bits[0] = 0;
    // With a 64-bit long only half of it is written, and the rest keeps the zero set above.
    // Success returns the number of bytes copied, hence the test for >= 0 rather than 0.
    return minui::Evdev().ioctl(fd, EVIOCGBIT(0, 4), ev_bits) >= 0;
}

// Turning touch input off only stops absolute axes from counting: a device that also reports keys
// still qualifies.
bool Qualifies(const unsigned long* ev_bits) {
    return TestBit(EV_KEY, ev_bits) || TestBit(EV_REL, ev_bits) || TestBit(EV_SW, ev_bits) ||
           (g_allow_touch_inputs && TestBit(EV_ABS, ev_bits));
}

int AddToEpoll(int fd, FdInfo* info) {
    epoll_event ev{};
    // Level-triggered, so input a callback leaves unread is reported again by the next wait.
    // EPOLLWAKEUP, where permitted, keeps the system from suspending while an event is being
    // handled.
    ev.events = EPOLLIN | EPOLLWAKEUP;
    ev.data.ptr = info;
    return epoll_ctl(g_epoll_fd.get(), EPOLL_CTL_ADD, fd, &ev);
}

// Opens "<dir>/<name>" read-only; the descriptor when it is an input device
// that qualifies.
android::base::unique_fd OpenDevice(int dir_fd, const char* name, bool* opened) {
    // An empty result has two causes, and `opened` tells them apart: the open failed, or the
    // device opened but did not qualify, in which case it is closed on return.
    android::base::unique_fd fd(openat(dir_fd, name, O_RDONLY | O_CLOEXEC));
    *opened = fd.get() >= 0;
    if (!*opened) return {};
    unsigned long ev_bits[1];
    if (!ReadTypeBits(fd.get(), ev_bits) || !Qualifies(ev_bits)) return {};
    return fd;
}

}  // namespace

int ev_handle_inotify(int fd, uint32_t /*epevents*/) {
    if (!g_saved_input_cb) return -1;
    int pending = 0;
    if (ioctl(fd, FIONREAD, &pending) == -1 || pending < 0) return -1;
    android::base::unique_fd dir(open(InputDir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return -1;

    // Sized to what the kernel has queued; with nothing pending both loops are skipped and the
    // result is 0.
    std::string buf(static_cast<size_t>(pending), '\0');
    size_t got = 0;
    while (got < buf.size()) {
        ssize_t n = read(fd, buf.data() + got, buf.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        got += static_cast<size_t>(n);
    }

    size_t offset = 0;
    while (offset < buf.size()) {
        // This check comes first so that the unsigned subtraction in the length check below cannot
        // wrap.
        if (buf.size() - offset < kInotifyHeader) return -1;
        inotify_event header;
        // Copied out because a position in a character buffer need not be aligned for the struct.
        memcpy(&header, buf.data() + offset, kInotifyHeader);
        if (header.len > buf.size() - offset - kInotifyHeader) return -1;
        const char* name = buf.data() + offset + kInotifyHeader;
        // The kernel pads names with zero bytes and counts them in len. "event12" comes with len
        // 16, so the entry is cut to 7 characters while the offset moves on by 16 + 16 = 32.
        std::string entry(name, strnlen(name, header.len));
        if (entry.compare(0, 5, "event") == 0) {
            bool opened = false;
            android::base::unique_fd dev = OpenDevice(dir.get(), entry.c_str(), &opened);
            if (!opened) return 0;
            if (dev.get() >= 0) ev_add_fd(std::move(dev), g_saved_input_cb);
        }
        offset += kInotifyHeader + header.len;
    }
    return 0;
}

int ev_init(ev_callback input_cb, bool allow_touch_inputs) {
    g_epoll_fd.reset(epoll_create1(EPOLL_CLOEXEC));
    if (g_epoll_fd.get() == -1) return -1;

    android::base::unique_fd inotify(inotify_init1(IN_CLOEXEC));
    if (inotify.get() < 0) return -1;
    const std::string input_dir = InputDir();
    // The watch is in place before the directory is listed, so a device created in between still
    // raises an event.
    if (inotify_add_watch(inotify.get(), input_dir.c_str(), IN_CREATE) < 0) return -1;
    DIR* dir = opendir(input_dir.c_str());
    if (!dir) return -1;

    g_allow_touch_inputs = allow_touch_inputs;
    bool epoll_ctl_failed = false;
    dirent* de;
    while ((de = readdir(dir)) != nullptr && ev_dev_count < kMaxDevices) {
        if (strncmp(de->d_name, "event", 5) != 0) continue;
        bool opened = false;
        android::base::unique_fd fd = OpenDevice(dirfd(dir), de->d_name, &opened);
        if (fd.get() < 0) continue;
        FdInfo& info = ev_fdinfo[ev_count];
        // The slot's address is registered before the slot is filled, and ev_count moves only on
        // success, so a refused device leaves its slot to the next one.
        if (AddToEpoll(fd.get(), &info) != 0) {
            epoll_ctl_failed = true;
            continue;
        }
        info.fd = std::move(fd);
        info.cb = input_cb;
        ev_count++;
        ev_dev_count++;
    }
    closedir(dir);
    // Registration failures are fatal only when no device got in; a directory without usable
    // devices is not an error.
    if (epoll_ctl_failed && ev_count == 0) return -1;

    // Must be set before events are handled, as ev_handle_inotify gives up without it.
    g_saved_input_cb = input_cb;
    return ev_add_fd(std::move(inotify), ev_handle_inotify) == 0 ? 0 : -1;
}

int ev_get_epollfd() { return g_epoll_fd.get(); }

int ev_add_fd(android::base::unique_fd&& fd, ev_callback cb) {
    // The descriptor is ours from here: a refused one is closed.
    android::base::unique_fd owned(std::move(fd));
    if (ev_misc_count == kMaxMiscFds || ev_count == kMaxEntries || !cb) return -1;
    FdInfo& info = ev_fdinfo[ev_count];
    int ret = AddToEpoll(owned.get(), &info);
    if (ret == 0) {
        info.fd = std::move(owned);
        info.cb = std::move(cb);
        ev_count++;
        ev_misc_count++;
    }
    return ret;
}

void ev_exit() {
    while (ev_count > 0) {
        --ev_count;
        ev_fdinfo[ev_count].fd.reset();
        ev_fdinfo[ev_count].cb = nullptr;
    }
    ev_misc_count = 0;
    ev_dev_count = 0;
    // Stored events point into the slots just emptied, so a later ev_dispatch must find none.
    g_polled_events_count = 0;
    g_saved_input_cb = nullptr;
    g_allow_touch_inputs = true;
    g_epoll_fd.reset();
}

int ev_wait(int timeout) {
    // ev_count never exceeds the array's 32 entries. epoll_wait rejects a maximum of 0, so with
    // nothing registered this returns -1 at once. A timeout and an error look alike to the caller,
    // and both leave ev_dispatch with nothing to do.
    int n = epoll_wait(g_epoll_fd.get(), g_polled_events, static_cast<int>(ev_count), timeout);
    g_polled_events_count = n > 0 ? n : 0;
    return n > 0 ? 0 : -1;
}

void ev_dispatch() {
    for (int n = 0; n < g_polled_events_count; ++n) {
        auto* info = static_cast<FdInfo*>(g_polled_events[n].data.ptr);
        if (info->cb) info->cb(info->fd.get(), g_polled_events[n].events);
    }
}

int ev_get_input(int fd, uint32_t epevents, input_event* ev) {
    if (epevents & EPOLLIN) {
        ssize_t r;
        do {
            r = read(fd, ev, sizeof(*ev));
        } while (r < 0 && errno == EINTR);
        if (r == static_cast<ssize_t>(sizeof(*ev))) return 0;
    }
    // An unplugged device reports readable, error and hang-up at once: once
    // no whole event came, hang-up or error removes it (else the loop spins).
    if (epevents & (EPOLLHUP | EPOLLERR)) epoll_ctl(g_epoll_fd.get(), EPOLL_CTL_DEL, fd, nullptr);
    return -1;
}

namespace {

// Calls `cb(code, 1)` for each code below `count` set in the state the
// request reads, on every device of `type`.
template <size_t kLongs>
int SyncState(int type, unsigned long request, int count, const ev_set_key_callback& cb) {
    for (size_t i = 0; i < ev_dev_count; ++i) {
        unsigned long ev_bits[1];
        if (!ReadTypeBits(ev_fdinfo[i].fd.get(), ev_bits) || !TestBit(type, ev_bits)) continue;
        unsigned long state[kLongs] = {};
        // A device that cannot be read is skipped, so the result stays 0. Codes that are not set
        // cause no call, and the callback's own result is ignored.
        if (minui::Evdev().ioctl(ev_fdinfo[i].fd.get(), request, state) == -1) continue;
        for (int code = 0; code < count; ++code) {
            if (TestBit(code, state)) cb(code, 1);
        }
    }
    return 0;
}

}  // namespace

int ev_sync_key_state(const ev_set_key_callback& set_key_cb) {
    // 96 bytes: key codes 0-767.
    return SyncState<96 / sizeof(unsigned long)>(EV_KEY, EVIOCGKEY(96), kKeyCodes, set_key_cb);
}

int ev_sync_sw_state(const ev_set_key_callback& set_sw_cb) {
    // 4 bytes: switch codes 0-31, of which 0-16 are reported.
    return SyncState<1>(EV_SW, EVIOCGSW(4), kSwitchCodes, set_sw_cb);
}
