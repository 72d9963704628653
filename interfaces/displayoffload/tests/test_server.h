#pragma once

// The test server (test_server_main.cpp) in a child process, for the
// lifetime of the object, registered with the process's private service
// manager (one per test process: the socket directory is read once). The
// server dies with its parent, so a killed test leaves nothing behind.

#include <servicemanager/testing/ServiceManagerFixture.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace wv_test {

class TestServer {
  public:
    // Arguments after the program name, as test_server_main.cpp reads them.
    explicit TestServer(std::vector<std::string> args) {
        if (!Manager().ok()) return;
        std::vector<char*> argv = {const_cast<char*>(WV_TEST_SERVER_PATH)};
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, WV_TEST_SERVER_PATH, nullptr, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
    }
    ~TestServer() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    bool ok() const { return pid_ > 0; }

  private:
    static transport::testing::ServiceManagerFixture& Manager() {
        static transport::testing::ServiceManagerFixture manager;
        return manager;
    }

    pid_t pid_ = -1;
};

}  // namespace wv_test
