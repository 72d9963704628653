#pragma once

// Runs one test of this binary in a child process (a fresh exec, so nothing
// of the parent's memory carries over) and returns what it printed.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

namespace platform::host::testing {

// Environment variable that turns the child-only tests on.
inline constexpr const char* kChildVariable = "WV_HOST_TEST_CHILD";

inline bool InChild() { return getenv(kChildVariable) != nullptr; }

// Runs "<self> --gtest_filter=<test>" with `env` (a "NAME=value ..." prefix)
// through the shell; returns its standard output. Child tests are named
// DISABLED_ so that they run only there.
inline std::string RunChildTest(const std::string& test, const std::string& env) {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0) return {};
    self[n] = '\0';
    std::string command =
        "env " + std::string(kChildVariable) + "=1 " + env + " '" + self +
        "' --gtest_also_run_disabled_tests --gtest_brief=1 --gtest_filter=" + test + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    std::array<char, 256> chunk;
    size_t got;
    while ((got = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) out.append(chunk.data(), got);
    pclose(pipe);
    return out;
}

// The text a child test printed between "<<" and ">>".
inline std::string Reported(const std::string& out) {
    size_t begin = out.find("<<");
    size_t end = out.find(">>", begin);
    if (begin == std::string::npos || end == std::string::npos) return "(no report)";
    return out.substr(begin + 2, end - begin - 2);
}

}  // namespace platform::host::testing
