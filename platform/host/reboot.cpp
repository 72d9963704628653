// This tree's reboot(2). It is defined here, in a library linked ahead of the
// C library, so no program of the tree reaches the kernel's call; a check of
// the build (scripts/checks.d) makes sure no binary refers to glibc's.

#include <fcntl.h>
#include <sys/reboot.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/host/reboot_recorder.h"

namespace platform::host {
namespace {

std::mutex g_mutex;
std::vector<int>* g_commands = new std::vector<int>;  // guarded by g_mutex; never freed

}  // namespace

std::vector<int> RecordedRebootCommands() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return *g_commands;
}

void ClearRecordedRebootCommands() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_commands->clear();
}

}  // namespace platform::host

extern "C" int reboot(int cmd) __THROW {
    {
        std::lock_guard<std::mutex> lock(platform::host::g_mutex);
        platform::host::g_commands->push_back(cmd);
    }
    const char* log = std::getenv("WV_REBOOT_LOG");
    if (!log || !*log) return 0;
    int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
        char line[16];
        int n = std::snprintf(line, sizeof(line), "0x%08x\n", static_cast<unsigned>(cmd));
        ssize_t written = write(fd, line, static_cast<size_t>(n));
        (void)written;
        close(fd);
    }
    _exit(0);
}
