/*
 * Puts a McuCore behind file descriptors, so that code opening the MCU's device paths gets a
 * socket instead. Open hands one end of a socket pair to the caller and keeps the other in links_;
 * a background thread polls the kept ends, feeds each message to the core, and sends the replies
 * at once or, when delayed, from pending_. One mutex guards the core, the links, the pending
 * replies and the settings, and an eventfd wakes the thread out of poll. Replies go to the newest
 * link of their device.
 */
#include "sim/mcu/SimMcu.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace sim::mcu {

const std::array<const char*, kDeviceCount> kDevicePaths = {
    "/dev/solvane_display", "/dev/solvane_render", "/dev/solvane_brightness", "/dev/solvane_dorvo"};

namespace {
constexpr size_t kMaxMessage = 255;
}

SimMcu::SimMcu() {
    // Must exist before the thread starts, because Run polls it.
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    thread_ = std::thread([this] { Run(); });
}

SimMcu::~SimMcu() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    // The thread may be blocked in poll with no timeout and would not notice stop_ without this.
    Wake();
    // Joined before the descriptors are closed, so the thread never polls a closed one.
    thread_.join();
    for (const Link& link : links_) close(link.fd);
    close(wakeFd_);
}

void SimMcu::Wake() {
    uint64_t one = 1;
    (void)!write(wakeFd_, &one, sizeof(one));
}

// The caller owns the returned descriptor. A device marked missing fails with ENOENT and is not
// counted as opened.
int SimMcu::Open(Device device) {
    std::lock_guard<std::mutex> lock(mutex_);
    const int d = static_cast<int>(device);
    if (missing_[d]) {
        errno = ENOENT;
        return -1;
    }
    ++opens_[d];
    if (shortWrite_[d] > 0) {
        // The setting is stored one too high so that 0 can mean off: a stored 1 accepts 0 bytes.
        // It is cleared next and so affects a single open.
        const size_t accept = static_cast<size_t>(shortWrite_[d] - 1);
        shortWrite_[d] = 0;
        return OpenShortWriteFile(std::filesystem::temp_directory_path().string(), accept);
    }
    int fds[2];
    // Sequenced packets keep message boundaries, so one recv yields one request.
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) return -1;
    fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    links_.push_back({device, fds[1]});
    // Makes the thread rebuild its poll set; until then it would not watch the new link.
    Wake();
    return fds[0];
}

int SimMcu::OpenPath(const std::string& path, int flags) {
    for (int d = 0; d < kDeviceCount; ++d) {
        if (path == kDevicePaths[d]) return Open(static_cast<Device>(d));
    }
    return open(path.c_str(), flags);
}

// Affects later opens only; links that exist already keep working.
void SimMcu::SetMissing(Device device, bool missing) {
    std::lock_guard<std::mutex> lock(mutex_);
    missing_[static_cast<int>(device)] = missing;
}

bool SimMcu::SetShortWrite(Device device, size_t accept) {
    // Tries the file once now, so that a file system unfit for it is reported here and not at the
    // later open.
    const int probe = OpenShortWriteFile(std::filesystem::temp_directory_path().string(), accept);
    if (probe < 0) return false;
    close(probe);
    std::lock_guard<std::mutex> lock(mutex_);
    shortWrite_[static_cast<int>(device)] = static_cast<int>(accept) + 1;
    return true;
}

// Searches from the newest link, since an older one to the same device may still be listed. mutex_
// must be held.
int SimMcu::LatestLink(Device device) const {
    for (auto it = links_.rbegin(); it != links_.rend(); ++it) {
        if (it->device == device) return it->fd;
    }
    return -1;
}

void SimMcu::Deliver(const Outgoing& message) {
    const int fd = LatestLink(message.device);
    if (fd < 0) return;
    if (message.hangUp) {
        // Shuts the socket down but leaves it open and listed: Run closes it after poll reports
        // the hang-up, so the descriptor is not reused while being polled.
        shutdown(fd, SHUT_RDWR);
        return;
    }
    // The service end drains replies; a full queue drops the message as a
    // real device would overrun.
    (void)!send(fd, message.bytes.data(), message.bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
}

// True means that a link existed, not that the message fitted into its queue.
bool SimMcu::Inject(Device device, const Bytes& message) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (LatestLink(device) < 0) return false;
    Deliver({device, message});
    return true;
}

void SimMcu::HangUp(Device device) {
    std::lock_guard<std::mutex> lock(mutex_);
    Deliver({device, {}, 0, true});
}

// f runs with mutex_ held, so calling a locking method of this object from it would deadlock.
void SimMcu::WithCore(const std::function<void(McuCore&)>& f) {
    std::lock_guard<std::mutex> lock(mutex_);
    f(core_);
}

std::vector<Bytes> SimMcu::Requests(Device device) {
    std::lock_guard<std::mutex> lock(mutex_);
    return core_.Requests(device);
}

// Counts all requests still recorded, including those from before the call.
bool SimMcu::WaitForRequests(Device device, size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return core_.Requests(device).size() >= count; });
}

int SimMcu::OpenCount(Device device) {
    std::lock_guard<std::mutex> lock(mutex_);
    return opens_[static_cast<int>(device)];
}

void SimMcu::Run() {
    std::vector<pollfd> fds;
    std::vector<Link> polled;
    for (;;) {
        int timeoutMs = -1;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) return;
            const auto now = std::chrono::steady_clock::now();
            for (auto it = pending_.begin(); it != pending_.end();) {
                if (it->due <= now) {
                    Deliver(it->message);
                    it = pending_.erase(it);
                } else {
                    // The cast rounds down, so 2.7 ms becomes 2 and the thread would wake before
                    // the message is due; adding 1 gives 3.
                    const auto left =
                        std::chrono::duration_cast<std::chrono::milliseconds>(it->due - now)
                            .count() +
                        1;
                    timeoutMs = timeoutMs < 0 ? static_cast<int>(left)
                                              : std::min(timeoutMs, static_cast<int>(left));
                    ++it;
                }
            }
            // A copy lets poll run without the lock. Entry i of fds belongs to polled[i - 1], as
            // slot 0 is the wake descriptor.
            polled = links_;
        }
        fds.assign(1, pollfd{wakeFd_, POLLIN, 0});
        for (const Link& link : polled) fds.push_back({link.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), timeoutMs) < 0 && errno != EINTR) return;
        if (fds[0].revents & POLLIN) {
            uint64_t value;
            (void)!read(wakeFd_, &value, sizeof(value));
        }
        std::lock_guard<std::mutex> lock(mutex_);
        for (size_t i = 1; i < fds.size(); ++i) {
            const Link link = polled[i - 1];
            if (fds[i].revents & POLLIN) {
                // One byte more than the longest message, so an overlong request arrives with 256
                // bytes and can be told apart.
                uint8_t buffer[kMaxMessage + 1];
                const ssize_t n = recv(link.fd, buffer, sizeof(buffer), MSG_DONTWAIT);
                if (n > 0) {
                    const auto now = std::chrono::steady_clock::now();
                    for (Outgoing& out : core_.Handle(link.device, buffer, size_t(n))) {
                        if (out.delayMs > 0) {
                            pending_.push_back(
                                {now + std::chrono::milliseconds(out.delayMs), std::move(out)});
                        } else {
                            Deliver(out);
                        }
                    }
                    changed_.notify_all();
                    // Skips the hang-up check for this round, so requests still queued are read
                    // before the link is dropped.
                    continue;
                }
            }
            if (fds[i].revents & (POLLHUP | POLLERR | POLLNVAL)) {
                // The service closed its end: forget the link.
                auto it = std::find_if(links_.begin(), links_.end(),
                                       [&](const Link& l) { return l.fd == link.fd; });
                if (it != links_.end()) {
                    close(it->fd);
                    links_.erase(it);
                }
            }
        }
    }
}

// Bisects for the largest offset the file system can write, then places the file position so that
// just accept bytes fit below the limit.
int OpenShortWriteFile(const std::string& directory, size_t accept) {
    std::string pattern = directory + "/sim-mcu-short-XXXXXX";
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // The file now lives only through its descriptor and vanishes on close.
    unlink(pattern.c_str());
    // Largest offset at which one byte can still be written.
    off_t lo = 0;
    off_t hi = off_t{1} << 62;
    while (lo < hi) {
        // Rounds up so that lo = mid makes progress: with lo 4 and hi 5, mid is 5.
        const off_t mid = lo + (hi - lo + 1) / 2;
        if (pwrite(fd, "x", 1, mid) == 1) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
        (void)!ftruncate(fd, 0);
    }
    // The file system must cut a write that crosses that offset.
    if (lo == 0 || pwrite(fd, "xx", 2, lo) != 1) {
        close(fd);
        return -1;
    }
    // Offset lo itself is writable. With lo 99 and accept 3 the position is 97, leaving 97, 98 and
    // 99; accept 0 starts at 100, where nothing fits.
    const off_t at = lo + 1 - static_cast<off_t>(accept);
    if (at < 0 || lseek(fd, at, SEEK_SET) != at) {
        close(fd);
        return -1;
    }
    (void)!ftruncate(fd, 0);
    // Truncating does not move the file position, so the caller's first write starts at the chosen
    // offset.
    return fd;
}

}  // namespace sim::mcu
