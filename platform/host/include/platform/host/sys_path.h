#pragma once

// Fixed paths of the system (power supplies, pstore, /dev, resources, ...)
// resolved under a sysroot, so the same program runs against a fixture tree.
// The sysroot comes from a test call, else from WV_SYSROOT; with neither the
// built-in path is used as it stands.

#include <string>

namespace platform::host {

// `path` (absolute) under the sysroot.
std::string SysPath(const std::string& path);

// The sysroot in use; empty when paths are used as they stand.
std::string SysRoot();

// Overrides WV_SYSROOT for this process; an empty root ends the override.
void SetSysRootForTesting(const std::string& root);

}  // namespace platform::host
