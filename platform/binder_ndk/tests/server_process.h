#pragma once

// The test server program as a child process, and the suite base of the
// tests between processes (one private service manager per test program).

#include <android/binder_manager.h>
#include <android/binder_process.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <servicemanager/testing/ServiceManagerSuite.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "binder_ndk/testing/ITestNdk.h"

extern char** environ;

namespace binder_ndk_test {

using aidl::binder_ndk::test::ITestNdk;

// A name no other test of this program uses.
inline std::string uniqueName(const char* prefix) {
    static int counter = 0;
    return std::string(prefix) + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

class ServerProcess {
  public:
    // Starts the server under `name`; its standard output is kept readable.
    ServerProcess(const std::string& name, std::vector<std::string> options = {})
        : ServerProcess(TEST_SERVER_PATH, name, std::move(options)) {}
    // Starts `program` with `name` and `options` (a server or a client).
    ServerProcess(const char* program, const std::string& name, std::vector<std::string> options)
        : name_(name) {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        std::vector<std::string> args{program, name};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, program, &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        stdout_ = out[0];
    }
    ~ServerProcess() {
        stop(SIGTERM);
        if (stdout_ >= 0) close(stdout_);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    pid_t pid() const { return pid_; }

    // The server's interface (waits up to 5 s for its registration).
    std::shared_ptr<ITestNdk> service() const {
        return ITestNdk::fromBinder(ndk::SpAIBinder(AServiceManager_getService(name_.c_str())));
    }

    // Waits up to 5 s for `line` on the server's standard output.
    bool waitForLine(const std::string& line) {
        std::string seen;
        pollfd p{stdout_, POLLIN, 0};
        while (poll(&p, 1, 5000) > 0) {
            char c;
            if (read(stdout_, &c, 1) != 1) return false;
            if (c != '\n') {
                seen += c;
            } else if (seen == line) {
                return true;
            } else {
                seen.clear();
            }
        }
        return false;
    }

    // Waits up to `seconds` for a program that ends by itself, collecting its
    // standard output into *output; its wait status, or -1 when it had to be
    // killed.
    int waitForExit(std::string* output, int seconds = 30) {
        if (pid_ <= 0) return -1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        pollfd p{stdout_, POLLIN, 0};
        char buffer[4096];
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0) break;
            const ssize_t n = read(stdout_, buffer, sizeof buffer);
            if (n <= 0) break;  // the program closed its output: it ended
            output->append(buffer, size_t(n));
        }
        return reap();
    }

    // Signals the server and reaps it (SIGKILL after 5 s).
    void stop(int signal) {
        if (pid_ <= 0) return;
        kill(pid_, signal);
        reap();
    }

  private:
    // Reaps the program (SIGKILL after 5 s); its wait status, or -1 when it
    // had to be killed.
    int reap() {
        int status = 0;
        if (!transport::testing::eventually(
                [&] { return waitpid(pid_, &status, WNOHANG) == pid_; })) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            status = -1;
        }
        pid_ = -1;
        return status;
    }

    std::string name_;
    pid_t pid_ = -1;
    int stdout_ = -1;
};

// Tests between processes: a private manager and four pool threads here.
// Every suite of the program is this one (the socket directory is read once
// per process, so the manager must outlive all tests).
class BinderProcessTest : public transport::testing::ServiceManagerSuite<4> {
  protected:
    void SetUp() override {
        ServiceManagerSuite::SetUp();
        ABinderProcess_startThreadPool();  // already running; tells the NDK it serves
    }
};

}  // namespace binder_ndk_test
