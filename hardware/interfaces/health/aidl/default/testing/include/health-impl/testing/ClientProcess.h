#pragma once

// A health_test_client child process: commands go to its standard input,
// lines come back from its standard output. Every wait is bounded.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace health_testing {

// Generous: machines running many builds at once are slow to start processes.
inline constexpr std::chrono::seconds kProcessWait{20};

class ClientProcess {
  public:
    explicit ClientProcess(std::vector<std::string> options = {}) {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0) return;
        if (pipe2(out, O_CLOEXEC) != 0) {
            close(in[0]);
            close(in[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        std::vector<std::string> args{HEALTH_TEST_CLIENT_PATH};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, HEALTH_TEST_CLIENT_PATH, &actions, nullptr, argv.data(), environ) !=
            0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        stdin_ = in[1];
        stdout_ = out[0];
    }
    ~ClientProcess() {
        if (stdin_ >= 0) close(stdin_);
        Stop(SIGKILL);
        if (stdout_ >= 0) close(stdout_);
    }
    ClientProcess(const ClientProcess&) = delete;
    ClientProcess& operator=(const ClientProcess&) = delete;

    pid_t pid() const { return pid_; }

    void Send(const std::string& command) {
        const std::string line = command + "\n";
        if (write(stdin_, line.data(), line.size()) < 0) {
            // A client that is gone answers nothing; the waits below time out.
        }
    }

    // The first line not taken yet that begins with `prefix` (and a blank),
    // waiting for it at most `wait`; "" when none comes.
    std::string Take(const std::string& prefix, std::chrono::milliseconds wait = kProcessWait) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (true) {
            for (size_t i = 0; i < lines_.size(); ++i) {
                if (lines_[i].rfind(prefix + " ", 0) == 0) {
                    std::string line = lines_[i];
                    lines_.erase(lines_.begin() + i);
                    return line;
                }
            }
            if (!ReadSome(deadline)) return "";
        }
    }
    // Sends `command` and takes its answer.
    std::string Ask(const std::string& command) {
        Send(command);
        return Take(command.substr(0, command.find(' ')));
    }
    // Every line with `prefix` that arrived by now, taken.
    std::vector<std::string> TakeAll(const std::string& prefix) {
        ReadSome(std::chrono::steady_clock::now());
        std::vector<std::string> taken;
        for (size_t i = 0; i < lines_.size();) {
            if (lines_[i].rfind(prefix + " ", 0) == 0) {
                taken.push_back(lines_[i]);
                lines_.erase(lines_.begin() + i);
            } else {
                ++i;
            }
        }
        return taken;
    }
    // `length` raw bytes after the current line (the dump's text).
    std::string TakeBytes(size_t length) {
        const auto deadline = std::chrono::steady_clock::now() + kProcessWait;
        while (pending_.size() < length && ReadRaw(deadline)) {
        }
        std::string bytes = pending_.substr(0, length);
        pending_.erase(0, bytes.size());
        return bytes;
    }

    // Signals the client and reaps it (SIGKILL when it does not end in time).
    void Stop(int signal) {
        if (pid_ <= 0) return;
        kill(pid_, signal);
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + kProcessWait;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
            usleep(2000);
        }
        pid_ = -1;
    }

  private:
    // Reads what is there (waiting until `deadline`) and splits off whole lines.
    bool ReadSome(std::chrono::steady_clock::time_point deadline) {
        const bool got = ReadRaw(deadline);
        size_t end;
        while ((end = pending_.find('\n')) != std::string::npos) {
            lines_.push_back(pending_.substr(0, end));
            pending_.erase(0, end + 1);
            // A dump's bytes follow its line: they are not split into lines.
            if (lines_.back().rfind("dump ", 0) == 0) break;
        }
        return got;
    }
    bool ReadRaw(std::chrono::steady_clock::time_point deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{stdout_, POLLIN, 0};
        if (poll(&p, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0) <= 0) return false;
        char chunk[4096];
        const ssize_t n = read(stdout_, chunk, sizeof(chunk));
        if (n <= 0) return false;
        pending_.append(chunk, n);
        return true;
    }

    pid_t pid_ = -1;
    int stdin_ = -1;
    int stdout_ = -1;
    std::string pending_;
    std::vector<std::string> lines_;
};

}  // namespace health_testing
