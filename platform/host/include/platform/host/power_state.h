#pragma once

// Writes to the kernel's power-state file ("/sys/power/state") go through
// here. Without a sysroot that file is this host's own, so the write is
// refused (-1, errno EPERM) and recorded: nothing run here suspends the
// machine. Under a sysroot the file is a fixture and the bytes are written.

#include <sys/types.h>

#include <string>
#include <vector>

namespace platform::host {

// write(2) of `state` to `fd`, the power-state file opened under SysPath.
ssize_t WritePowerState(int fd, const std::string& state);

// States refused in this process, in order.
std::vector<std::string> RecordedRefusedPowerStates();
void ClearRecordedRefusedPowerStates();

}  // namespace platform::host
