#pragma once

// Helpers of the multi-process tests: one private service manager per test
// process, server programs started and stopped with bounded waits, and
// descriptor counts of a process.

#include <dirent.h>
#include <gtest/gtest.h>
#include <servicemanager/testing/ServiceManagerFixture.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace hidl_test {

// The socket directory is read once per process, so all tests of a process
// share one service manager, made before the first test and stopped after the
// last (a manager left running would hold the test's output open).
class ServiceManagerEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { fixture() = new transport::testing::ServiceManagerFixture(); }
    void TearDown() override {
        delete fixture();
        fixture() = nullptr;
    }
    static transport::testing::ServiceManagerFixture*& fixture() {
        static transport::testing::ServiceManagerFixture* instance = nullptr;
        return instance;
    }
};

inline transport::testing::ServiceManagerFixture& serviceManager() {
    return *ServiceManagerEnvironment::fixture();
}

// A unique instance name per call, so tests of one process do not collide.
inline std::string uniqueInstance(const char* prefix) {
    static int counter = 0;
    return std::string(prefix) + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

inline bool waitFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class ChildProcess {
  public:
    ChildProcess(const char* path, std::vector<std::string> args) {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(path));
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&mPid, path, nullptr, nullptr, argv.data(), environ) != 0) mPid = -1;
    }
    ~ChildProcess() { stop(SIGTERM); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return mPid; }

    // Signals the child and reaps it (SIGKILL after 5 s); its exit status, or -1.
    int stop(int signal) {
        if (mPid <= 0) return -1;
        kill(mPid, signal);
        return wait();
    }

    // Reaps the child once it ends by itself (SIGKILL after 5 s); its exit
    // status, or -1.
    int wait() {
        if (mPid <= 0) return -1;
        int status = 0;
        bool reaped = waitFor([&] { return waitpid(mPid, &status, WNOHANG) == mPid; });
        if (!reaped) {
            kill(mPid, SIGKILL);
            waitpid(mPid, &status, 0);
        }
        mPid = -1;
        return status;
    }

  private:
    pid_t mPid = -1;
};

// What descriptor `fd` of `pid` refers to ("pipe:[1234]", a path, ...).
inline std::string fdTarget(pid_t pid, int fd) {
    std::string path = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
    char target[256] = {};
    if (readlink(path.c_str(), target, sizeof(target) - 1) < 0) return "";
    return target;
}

// How many descriptors of `pid` refer to `target`.
inline size_t fdsTo(pid_t pid, const std::string& target) {
    std::string path = "/proc/" + std::to_string(pid) + "/fd";
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) return 0;
    size_t count = 0;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        count += fdTarget(pid, atoi(entry->d_name)) == target;
    }
    closedir(dir);
    return count;
}

}  // namespace hidl_test
