// The uevent calls of <cutils/uevent.h>. A message counts only when the
// kernel sent it: credentials attached, uid 0 and sender port 0 (and, for the
// multicast calls, a multicast group); anything else is dropped with EIO.
// Sockets handed out through the test hook pass as the kernel's.

#include <cutils/uevent.h>
#include <linux/netlink.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/host/uevent_testing.h"

namespace platform::host {
namespace {

struct TrustedSocket {
    int fd;
    dev_t dev;
    ino_t ino;
};

std::mutex g_mutex;
int g_next_socket = -1;                // guarded by g_mutex
std::vector<TrustedSocket> g_trusted;  // guarded by g_mutex

// True when `fd` is still the socket the hook handed out under that number.
bool IsTrusted(int fd) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = std::find_if(g_trusted.begin(), g_trusted.end(),
                           [fd](const TrustedSocket& t) { return t.fd == fd; });
    if (it == g_trusted.end()) return false;
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_dev == it->dev && st.st_ino == it->ino) return true;
    g_trusted.erase(it);
    return false;
}

int TakeHookedSocket() {
    std::lock_guard<std::mutex> lock(g_mutex);
    int fd = g_next_socket;
    g_next_socket = -1;
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0) return -1;
    g_trusted.erase(std::remove_if(g_trusted.begin(), g_trusted.end(),
                                   [fd](const TrustedSocket& t) { return t.fd == fd; }),
                    g_trusted.end());
    g_trusted.push_back({fd, st.st_dev, st.st_ino});
    return fd;
}

ssize_t Drop(void* buffer, size_t length) {
    std::memset(buffer, 0, length);
    errno = EIO;
    return -1;
}

}  // namespace

void SetNextUeventSocketForTesting(int fd) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_next_socket >= 0 && g_next_socket != fd) close(g_next_socket);
    g_next_socket = fd;
}

}  // namespace platform::host

extern "C" {

int uevent_open_socket(int buf_sz, bool passcred) {
    int hooked = platform::host::TakeHookedSocket();
    if (hooked >= 0) return hooked;

    int fd = socket(PF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
    if (fd < 0) return -1;
    // Forcing the size needs CAP_NET_ADMIN; the plain request is the fallback.
    if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &buf_sz, sizeof(buf_sz)) != 0) {
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buf_sz, sizeof(buf_sz));
    }
    int on = passcred ? 1 : 0;
    setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof(on));

    sockaddr_nl addr{};
    addr.nl_family = AF_NETLINK;
    addr.nl_pid = 0;  // the kernel picks the port
    addr.nl_groups = 0xffffffff;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

ssize_t uevent_kernel_recv(int socket, void* buffer, size_t length, bool require_group,
                           uid_t* uid) {
    if (uid) *uid = static_cast<uid_t>(-1);
    if (platform::host::IsTrusted(socket)) {
        ssize_t n = recv(socket, buffer, length, 0);
        if (n > 0 && uid) *uid = 0;
        return n;
    }

    iovec iov{buffer, length};
    sockaddr_nl addr{};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    msghdr hdr{};
    hdr.msg_name = &addr;
    hdr.msg_namelen = sizeof(addr);
    hdr.msg_iov = &iov;
    hdr.msg_iovlen = 1;
    hdr.msg_control = control;
    hdr.msg_controllen = sizeof(control);

    ssize_t n = recvmsg(socket, &hdr, 0);
    if (n <= 0) return n;

    cmsghdr* cmsg = CMSG_FIRSTHDR(&hdr);
    if (!cmsg || cmsg->cmsg_level != SOL_SOCKET || cmsg->cmsg_type != SCM_CREDENTIALS ||
        cmsg->cmsg_len < CMSG_LEN(sizeof(ucred))) {
        return platform::host::Drop(buffer, length);  // no sender credentials
    }
    ucred cred;
    std::memcpy(&cred, CMSG_DATA(cmsg), sizeof(cred));
    if (uid) *uid = cred.uid;
    if (cred.uid != 0) return platform::host::Drop(buffer, length);  // not root
    if (hdr.msg_namelen < sizeof(addr) || addr.nl_pid != 0) {
        return platform::host::Drop(buffer, length);  // a user-space sender
    }
    if (require_group && addr.nl_groups == 0) {
        return platform::host::Drop(buffer, length);  // unicast
    }
    return n;
}

ssize_t uevent_kernel_multicast_uid_recv(int socket, void* buffer, size_t length, uid_t* uid) {
    return uevent_kernel_recv(socket, buffer, length, true, uid);
}

ssize_t uevent_kernel_multicast_recv(int socket, void* buffer, size_t length) {
    uid_t uid = static_cast<uid_t>(-1);
    return uevent_kernel_multicast_uid_recv(socket, buffer, length, &uid);
}

}  // extern "C"
