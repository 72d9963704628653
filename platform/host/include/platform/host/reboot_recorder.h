#pragma once

// This tree's reboot(2): the call is recorded instead of reaching the kernel.
// With WV_REBOOT_LOG set, the command is appended to that file as one line
// ("0x%08x") and the process ends with status 0, as a reboot would end it;
// otherwise reboot() records the command and returns 0.

#include <vector>

namespace platform::host {

// Commands given to reboot() in this process, in order.
std::vector<int> RecordedRebootCommands();
void ClearRecordedRebootCommands();

}  // namespace platform::host
