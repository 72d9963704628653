/*
 * Stands in for evdev devices by pairing real FIFOs with ioctl answers kept in memory. The
 * constructor installs a process-wide hook that routes evdev ioctls to the newest instance, and
 * the destructor removes it if it is still the current one. AddDevice records a device under its
 * inode, because an ioctl arrives with a descriptor and no name; names lead to the same record for
 * Write, Send and Unplug.
 */
#include "fake_evdev.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "device_calls.h"

namespace minui::testing {
namespace {

FakeEvdev* g_fake = nullptr;

int HookIoctl(int fd, unsigned long request, void* arg) { return g_fake->Ioctl(fd, request, arg); }

const EvdevCalls kHook{HookIoctl};

void SetBit(unsigned long* bits, int bit) {
    // With 64-bit words, bit 70 lands in word 1 as bit 6.
    constexpr int kBits = sizeof(unsigned long) * 8;
    bits[bit / kBits] |= 1ul << (bit % kBits);
}

}  // namespace

FakeEvdev::FakeEvdev(const std::string& root) : dir_(root + "/dev/input") {
    mkdir((root + "/dev").c_str(), 0755);
    mkdir(dir_.c_str(), 0755);
    g_fake = this;
    SetEvdevCallsForTesting(&kHook);
}

FakeEvdev::~FakeEvdev() {
    // A newer fake may have taken over already.
    if (g_fake == this) {
        SetEvdevCallsForTesting(nullptr);
        g_fake = nullptr;
    }
    for (auto& [ino, device] : devices_) {
        if (device.writer >= 0) close(device.writer);
    }
}

void FakeEvdev::AddDevice(const std::string& name, const std::vector<int>& types,
                          const std::vector<int>& keys_down, const std::vector<int>& switches_on) {
    std::string path = dir_ + "/" + name;
    // Also fails when the name already exists, in which case the first device keeps its state.
    if (mkfifo(path.c_str(), 0600) != 0) return;
    struct stat st {};
    stat(path.c_str(), &st);
    Device& device = devices_[st.st_ino];
    for (int t : types) SetBit(device.types, t);
    for (int k : keys_down) SetBit(device.keys, k);
    for (int s : switches_on) SetBit(device.switches, s);
    // Read-write: does not wait for a reader, and keeps the FIFO from hanging up.
    device.writer = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    names_[name] = st.st_ino;
}

bool FakeEvdev::Write(const std::string& name, const void* bytes, size_t size) {
    auto it = names_.find(name);
    if (it == names_.end()) return false;
    return write(devices_[it->second].writer, bytes, size) == static_cast<ssize_t>(size);
}

bool FakeEvdev::Send(const std::string& name, int type, int code, int value) {
    input_event ev{};
    ev.type = static_cast<__u16>(type);
    ev.code = static_cast<__u16>(code);
    ev.value = value;
    return Write(name, &ev, sizeof(ev));
}

void FakeEvdev::Unplug(const std::string& name) {
    auto it = names_.find(name);
    if (it == names_.end()) return;
    Device& device = devices_[it->second];
    if (device.writer >= 0) close(device.writer);
    // Marks the descriptor as closed so that the destructor does not close it again. The record
    // itself stays, so readers that still hold the FIFO open keep getting ioctl answers.
    device.writer = -1;
}

int FakeEvdev::Ioctl(int fd, unsigned long request, void* arg) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return -1;
    auto it = devices_.find(st.st_ino);
    // Inode numbers are unique only within one file system, so the file type is checked as well.
    if (it == devices_.end() || !S_ISFIFO(st.st_mode)) {
        errno = ENOTTY;
        return -1;
    }
    Device& device = it->second;
    // The buffer length is encoded in the request number, so a query with another length matches
    // none of these cases and gets ENOTTY. As in the kernel, success returns the number of bytes
    // copied.
    if (request == EVIOCGBIT(0, 4)) {
        memcpy(arg, device.types, 4);
        return 4;
    }
    if (request == EVIOCGKEY(96)) {
        memcpy(arg, device.keys, 96);
        return 96;
    }
    if (request == EVIOCGSW(4)) {
        memcpy(arg, device.switches, 4);
        return 4;
    }
    errno = ENOTTY;
    return -1;
}

}  // namespace minui::testing
