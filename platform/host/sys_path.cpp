/*
 * Picks the root from the test override, else from WV_SYSROOT, and puts it in front of absolute
 * system paths. The environment is read on each call, so a later change takes effect.
 */
#include "platform/host/sys_path.h"

#include <cstdlib>
#include <mutex>

namespace platform::host {
namespace {

std::mutex g_mutex;
std::string g_override;  // guarded by g_mutex

// "/fixture//" becomes "/fixture", and "/" becomes empty, which means no sysroot.
std::string WithoutTrailingSlashes(std::string root) {
    while (!root.empty() && root.back() == '/') root.pop_back();
    return root;
}

}  // namespace

std::string SysRoot() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_override.empty()) return g_override;
    }
    const char* env = std::getenv("WV_SYSROOT");
    return env ? WithoutTrailingSlashes(env) : std::string();
}

std::string SysPath(const std::string& path) {
    std::string root = SysRoot();
    if (root.empty()) return path;
    // Keeps root and path apart when the path lacks its leading slash.
    if (!path.empty() && path.front() != '/') root.push_back('/');
    return root + path;
}

void SetSysRootForTesting(const std::string& root) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_override = WithoutTrailingSlashes(root);
}

}  // namespace platform::host
