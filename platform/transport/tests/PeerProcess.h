#pragma once

// A transport_test_peer child process serving one test object under a name.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include <servicemanager/ServiceRegistry.h>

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
        object_ = ServiceRegistry().get(name, std::chrono::seconds(5));
    }
    ~PeerProcess() { kill(); }

    const sp<Object>& object() const { return object_; }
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
