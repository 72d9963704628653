/*
 * Decides by the sysroot whether a power state is written or refused. Refused states are kept in a
 * process-wide list, under one mutex, until a caller clears it.
 */
#include "platform/host/power_state.h"

#include <errno.h>
#include <unistd.h>

#include <mutex>

#include "platform/host/sys_path.h"

namespace platform::host {
namespace {

std::mutex g_mutex;
std::vector<std::string>* g_refused = new std::vector<std::string>;  // guarded; never freed

}  // namespace

ssize_t WritePowerState(int fd, const std::string& state) {
    if (SysRoot().empty()) {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_refused->push_back(state);
        // Set after the push_back, whose allocation could change errno.
        errno = EPERM;
        return -1;
    }
    return write(fd, state.data(), state.size());
}

std::vector<std::string> RecordedRefusedPowerStates() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return *g_refused;
}

void ClearRecordedRefusedPowerStates() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_refused->clear();
}

}  // namespace platform::host
