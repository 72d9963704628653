#pragma once

// A transport_test_peer child process serving one test object under a name.
// The child is killed when the thread that created this object ends.

#include <servicemanager/ServiceRegistry.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace transport::test {

class PeerProcess {
  public:
    PeerProcess(const std::string& name, int threads) : name_(name) {
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test
            std::string t = std::to_string(threads);
            execl(WV_TEST_PEER_PATH, WV_TEST_PEER_PATH, name.c_str(), t.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        // A loaded machine may take seconds to start a process; the bound is
        // the test's, not the lookup's.
        object_ = ServiceRegistry().get(name, std::chrono::seconds(30));
    }
    ~PeerProcess() { kill(); }

    const sp<Object>& object() const { return object_; }
    // Asks the peer to stop (SIGTERM) and returns its exit code, or -1 when it
    // did not exit normally within 5 s.
    int terminate() {
        if (pid_ <= 0) return -1;
        ::kill(pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 500; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(10000);
        }
        kill();
        return -1;
    }
    pid_t pid() const { return pid_; }
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    std::string name_;
    pid_t pid_ = -1;
    sp<Object> object_;
};

}  // namespace transport::test
