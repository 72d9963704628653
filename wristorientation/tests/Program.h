#pragma once

// Test helper: a program of this build in a child process, with variables
// added to (or replacing those of) this process's environment and its
// standard error kept in a file; stopped and reaped, boundedly, when it goes.

#include <fcntl.h>
#include <servicemanager/testing/ServiceManagerSuite.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace wristorientation_test {

class Program {
  public:
    Program(const char* path, std::vector<std::string> args, std::vector<std::string> env = {},
            const std::string& stderrPath = "") {
        std::vector<std::string> envs = env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            bool replaced = false;
            for (const std::string& added : env) {
                replaced |=
                    entry.compare(0, entry.find('=') + 1, added, 0, added.find('=') + 1) == 0;
            }
            if (!replaced) envs.push_back(entry);
        }
        std::vector<char*> envp, argv{const_cast<char*>(path)};
        for (std::string& e : envs) envp.push_back(e.data());
        for (std::string& a : args) argv.push_back(a.data());
        envp.push_back(nullptr);
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!stderrPath.empty()) {
            posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        }
        if (posix_spawn(&pid_, path, &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Program() { Stop(SIGTERM); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool running() const { return pid_ > 0; }

    // Signals the program (unless 0) and reaps it; its exit code, or -1 when it
    // did not end by itself within the bound (it is then killed).
    int Stop(int signal) {
        if (pid_ <= 0) return -1;
        if (signal != 0) kill(pid_, signal);
        int status = 0;
        const bool ended =
            transport::testing::eventually([&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
        if (!ended) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Waits for the program to end by itself.
    int Wait() { return Stop(0); }

  private:
    pid_t pid_ = -1;
};

}  // namespace wristorientation_test
