/*
 * Runs a private servicemanager program for tests. The constructor makes a temporary directory,
 * exports it in the environment, forks the program and polls its socket; managerPid_ is set only
 * once a connection succeeds, so any earlier failure leaves ok() false. The destructor ends the
 * program before it removes the directory.
 */
#include <dirent.h>
#include <servicemanager/testing/ServiceManagerFixture.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <transport/ProcessState.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace transport::testing {

namespace {

constexpr auto kStartBound = std::chrono::seconds(5);
constexpr auto kStopBound = std::chrono::seconds(3);

// Probes by connecting and closing at once; no message is sent.
bool managerAnswers(const std::string& dir) {
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string path = dir + "/servicemanager";
    // The path needs room for its terminating zero, so a length equal to the buffer is too long
    // already.
    if (path.size() >= sizeof(addr.sun_path)) {
        close(fd);
        return false;
    }
    memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    close(fd);
    return ok;
}

// Clears one level only: unlink does not remove subdirectories, and rmdir fails if one remains.
void removeTree(const std::string& dir) {
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
            unlink((dir + "/" + e->d_name).c_str());
        }
        closedir(d);
    }
    rmdir(dir.c_str());
}

}  // namespace

const char* ServiceManagerFixture::programPath() { return WV_SERVICEMANAGER_PATH; }

ServiceManagerFixture::ServiceManagerFixture() {
    char templ[] = "/tmp/wv-sm-XXXXXX";
    if (mkdtemp(templ) == nullptr) return;
    directory_ = templ;
    // Must come before fork so that the child inherits it.
    setenv(kSocketDirectoryEnv, directory_.c_str(), 1);
    pid_t pid = fork();
    if (pid < 0) return;
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test
        execl(programPath(), programPath(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process.
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + kStartBound;
    while (std::chrono::steady_clock::now() < deadline) {
        if (managerAnswers(directory_)) {
            managerPid_ = pid;
            return;
        }
        // The child has ended already and is reaped here, so there is no need to wait out the
        // bound.
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

ServiceManagerFixture::~ServiceManagerFixture() {
    if (managerPid_ > 0) {
        kill(managerPid_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + kStopBound;
        bool reaped = false;
        // Polls without blocking, so that a manager that ignores SIGTERM costs at most about 3
        // seconds before SIGKILL.
        while (!reaped && std::chrono::steady_clock::now() < deadline) {
            reaped = waitpid(managerPid_, nullptr, WNOHANG) == managerPid_;
            if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!reaped) {
            kill(managerPid_, SIGKILL);
            waitpid(managerPid_, nullptr, 0);
        }
    }
    if (!directory_.empty()) removeTree(directory_);
}

}  // namespace transport::testing
