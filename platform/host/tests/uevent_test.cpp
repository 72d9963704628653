/*
 * Checks that the uevent receive calls pass what the kernel sent and drop the rest with EIO.
 * Messages arrive by three routes: a socket pair handed over through the test hook, Unix datagram
 * sockets with chosen credentials, and a real netlink socket that another user-space socket sends
 * to. The last test also makes the kernel send an event of its own, and skips that part where it
 * lacks the rights.
 */
#include <android-base/unique_fd.h>
#include <cutils/uevent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/netlink.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

using namespace std::string_literals;

#include "platform/host/uevent_testing.h"

namespace {

using android::base::unique_fd;

// The fields are separated by NULs. The literal adds its own terminator after the last "\0", which
// is why the uses send sizeof - 1 bytes.
constexpr char kPowerSupplyEvent[] =
    "change@/devices/virtual/power_supply/battery\0SUBSYSTEM=power_supply\0";

// Receives from `fd` until `done` says so or `ms` pass; false on time-out.
template <typename Done>
bool ReceiveUntil(int fd, int ms, Done done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        // Waiting in steps of 50 ms brings a quiet socket back to the deadline check.
        if (poll(&p, 1, 50) <= 0) continue;
        char buf[4096];
        errno = 0;
        ssize_t n = uevent_kernel_multicast_recv(fd, buf, sizeof(buf));
        // Saved at once, because building the string or running the callback may change errno.
        int error = errno;
        // A failed receive has n == -1, which would become a huge length if cast unchecked; the
        // callback gets an empty string instead.
        if (done(n, error, std::string(buf, n > 0 ? static_cast<size_t>(n) : 0))) return true;
    }
    return false;
}

TEST(UeventTest, HookedSocketPassesAsTheKernels) {
    int sv[2];
    // SOCK_SEQPACKET keeps message boundaries, so one write is one receive, as on a netlink
    // socket.
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv), 0);
    unique_fd peer(sv[1]);
    // The hook takes sv[0] and uevent_open_socket returns the same number, so `fd` below becomes
    // its owner. Wrapping sv[0] in a unique_fd here as well would close it twice.
    platform::host::SetNextUeventSocketForTesting(sv[0]);
    unique_fd fd(uevent_open_socket(64 * 1024, true));
    ASSERT_EQ(fd.get(), sv[0]);

    ASSERT_EQ(write(peer.get(), kPowerSupplyEvent, sizeof(kPowerSupplyEvent) - 1),
              static_cast<ssize_t>(sizeof(kPowerSupplyEvent) - 1));
    char buf[256];
    uid_t uid = 99;
    ssize_t n = uevent_kernel_multicast_uid_recv(fd.get(), buf, sizeof(buf), &uid);
    ASSERT_EQ(n, static_cast<ssize_t>(sizeof(kPowerSupplyEvent) - 1));
    EXPECT_EQ(memcmp(buf, kPowerSupplyEvent, n), 0);
    // This socket carries no credentials; uevent_kernel_recv reports uid 0 for a hooked socket
    // once data has arrived.
    EXPECT_EQ(uid, 0u);

    // The hook serves one open; the next is a kernel socket again.
    unique_fd real(uevent_open_socket(64 * 1024, true));
    ASSERT_GE(real.get(), 0);
    sockaddr_nl addr{};
    socklen_t len = sizeof(addr);
    ASSERT_EQ(getsockname(real.get(), reinterpret_cast<sockaddr*>(&addr), &len), 0);
    EXPECT_EQ(addr.nl_family, AF_NETLINK);
}

// Sends `payload` over a datagram socketpair, with or without credentials.
struct CredentialCase {
    const char* name;
    bool receiver_passcred;
    bool forge_uid;  // send a non-zero uid explicitly
    // The uid the receive call must report even though it drops the message; -1 stands for no
    // credentials.
    uid_t expected_uid;
};

TEST(UeventTest, MessagesWithoutKernelOriginAreDroppedWithEio) {
    // It has to be non-zero to fail the root check. Without privileges a process may only send its
    // own uid, while root may name another.
    uid_t other = getuid() == 0 ? 1000 : getuid();
    // The rows fail at different checks in uevent_kernel_recv. When run as root, the last one gets
    // past the uid check and is dropped for its address: a Unix sender without a name leaves
    // msg_namelen shorter than a sockaddr_nl.
    const CredentialCase cases[] = {
        {"no credentials", false, false, static_cast<uid_t>(-1)},
        {"uid not 0", true, true, other},
        {"no kernel sender", true, false, getuid()},
    };
    for (const CredentialCase& c : cases) {
        int sv[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, sv), 0);
        unique_fd receiver(sv[0]), sender(sv[1]);
        int on = c.receiver_passcred ? 1 : 0;
        ASSERT_EQ(setsockopt(receiver.get(), SOL_SOCKET, SO_PASSCRED, &on, sizeof(on)), 0);

        char payload[] = "add@/x\0SUBSYSTEM=power_supply";
        iovec iov{payload, sizeof(payload)};
        msghdr msg{};
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        // The buffer is read as a cmsghdr, so it needs that alignment. CMSG_SPACE counts the
        // padding after the data; the CMSG_LEN stored in cmsg_len does not.
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))] = {};
        if (c.forge_uid) {
            msg.msg_control = control;
            msg.msg_controllen = sizeof(control);
            cmsghdr* cmsg = CMSG_FIRSTHDR(&msg);
            cmsg->cmsg_level = SOL_SOCKET;
            cmsg->cmsg_type = SCM_CREDENTIALS;
            cmsg->cmsg_len = CMSG_LEN(sizeof(ucred));
            ucred cred{getpid(), other, getgid()};
            memcpy(CMSG_DATA(cmsg), &cred, sizeof(cred));
        }
        ASSERT_EQ(sendmsg(sender.get(), &msg, 0), static_cast<ssize_t>(sizeof(payload)))
            << c.name << ": " << strerror(errno);

        char buf[64];
        // The filler shows that a drop clears the whole buffer: the message takes 30 of the 64
        // bytes, and the rest must be zero too.
        memset(buf, 'z', sizeof(buf));
        uid_t uid = 12345;
        errno = 0;
        EXPECT_EQ(uevent_kernel_recv(receiver.get(), buf, sizeof(buf), false, &uid), -1) << c.name;
        EXPECT_EQ(errno, EIO) << c.name;
        EXPECT_EQ(uid, c.expected_uid) << c.name;
        EXPECT_EQ(std::string(buf, sizeof(buf)), std::string(sizeof(buf), '\0')) << c.name;
    }
}

TEST(UeventTest, KernelDropsNothingAndUserSpaceNetlinkIsDropped) {
    unique_fd fd(uevent_open_socket(64 * 1024, true));
    ASSERT_GE(fd.get(), 0) << strerror(errno);
    sockaddr_nl own{};
    socklen_t len = sizeof(own);
    // The kernel chose the port at bind, so it has to be asked for before anything can be sent
    // straight to this socket.
    ASSERT_EQ(getsockname(fd.get(), reinterpret_cast<sockaddr*>(&own), &len), 0);

    // A user-space netlink peer, straight to our port and (if allowed) to the group.
    unique_fd forger(socket(PF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT));
    ASSERT_GE(forger.get(), 0);
    // The s suffix keeps the text after the embedded NUL; built from a plain pointer, the string
    // would end at "forged".
    const std::string forged = "change@/forged\0SUBSYSTEM=power_supply"s;
    sockaddr_nl to{};
    to.nl_family = AF_NETLINK;
    to.nl_pid = own.nl_pid;
    ASSERT_EQ(sendto(forger.get(), forged.data(), forged.size(), 0,
                     reinterpret_cast<sockaddr*>(&to), sizeof(to)),
              static_cast<ssize_t>(forged.size()))
        << strerror(errno);
    to.nl_pid = 0;
    to.nl_groups = 1;
    sendto(forger.get(), forged.data(), forged.size(), 0, reinterpret_cast<sockaddr*>(&to),
           sizeof(to));  // EPERM without CAP_NET_ADMIN; either way it must not pass

    bool forged_passed = false;
    // Real events may arrive in between and are passed over; the wait ends at the first drop.
    bool dropped = ReceiveUntil(fd.get(), 2000, [&](ssize_t n, int error, const std::string& s) {
        if (n > 0 && s.find("/forged") != std::string::npos) forged_passed = true;
        return n == -1 && error == EIO;
    });
    EXPECT_TRUE(dropped);
    // Drain what is left of the forged messages.
    ReceiveUntil(fd.get(), 100, [&](ssize_t n, int, const std::string& s) {
        if (n > 0 && s.find("/forged") != std::string::npos) forged_passed = true;
        // Never satisfied, so the loop keeps reading for its full 100 ms.
        return false;
    });
    EXPECT_FALSE(forged_passed);

    // The kernel's own message passes.
    int sysfs = open("/sys/class/net/lo/uevent", O_WRONLY | O_CLOEXEC);
    // Writing "change" asks the kernel to send that event for the loopback device. The checks on
    // forged messages have already run, so a skip here doesn't lose them.
    if (sysfs < 0 || write(sysfs, "change", 6) != 6) {
        if (sysfs >= 0) close(sysfs);
        GTEST_SKIP() << "cannot write /sys/class/net/lo/uevent (needs root): " << strerror(errno);
    }
    close(sysfs);
    bool received = ReceiveUntil(fd.get(), 2000, [](ssize_t n, int, const std::string& s) {
        // rfind with position 0 tests for a prefix; events of other devices don't end the wait.
        return n > 0 && s.rfind("change@", 0) == 0 && s.find("/net/lo") != std::string::npos;
    });
    EXPECT_TRUE(received);
}

}  // namespace
