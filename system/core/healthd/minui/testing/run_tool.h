#pragma once

// Runs a shell command of a test (ImageMagick, pngcrush) and returns its
// standard output; `ok` tells whether it exited with status 0.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace minui::testing {

inline std::string RunTool(const std::string& command, bool* ok = nullptr) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (ok) *ok = false;
        return out;
    }
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof(chunk), pipe)) > 0) out.append(chunk, n);
    int status = pclose(pipe);
    if (ok) *ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return out;
}

inline bool HaveTool(const std::string& name) {
    bool ok = false;
    RunTool("command -v " + name + " >/dev/null 2>&1", &ok);
    return ok;
}

}  // namespace minui::testing
