#pragma once

// Test hook of the uevent calls: the next uevent_open_socket() returns `fd`
// (one end of a socketpair, say) instead of a kernel netlink socket, and what
// arrives on it passes the kernel-origin check. The descriptor's ownership
// goes to the caller of uevent_open_socket(). No system program calls this.

namespace platform::host {

void SetNextUeventSocketForTesting(int fd);

}  // namespace platform::host
