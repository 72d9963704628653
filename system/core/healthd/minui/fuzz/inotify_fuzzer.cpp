// The hot-plug handler's walk over inotify records, fed from a pipe.

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "events_internal.h"
#include "minui/minui.h"
#include "platform/host/sys_path.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char root[] = "/tmp/minui-fuzz-XXXXXX";
    if (!mkdtemp(root)) abort();
    std::string dev = std::string(root) + "/dev";
    mkdir(dev.c_str(), 0755);
    mkdir((dev + "/input").c_str(), 0755);
    platform::host::SetSysRootForTesting(root);
    if (ev_init([](int, uint32_t) { return 0; }) != 0) abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) size = 4096;  // what one pipe write holds at once
    int p[2];
    if (pipe(p) != 0) return 0;
    if (write(p[1], data, size) == static_cast<ssize_t>(size)) ev_handle_inotify(p[0], EPOLLIN);
    close(p[0]);
    close(p[1]);
    return 0;
}
