#pragma once

// Test helpers: a private socket directory and sysroot per test process, the
// simulated modem in it, and waits for the client library to (re)connect.

#include <dirent.h>
#include <gtest/gtest.h>
#include <platform/host/sys_path.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "SimModem.h"
#include "jxm_vs_client.h"
#include "jxm_vs_service.h"

namespace radioext_test {

using namespace ::vendor::vantor::radioext::V1_0::implementation;
using sim::modem::Bytes;
using sim::modem::SimModem;

// Polls `condition` until it holds; the bound is generous because a loaded
// machine (parallel ctest, other builds) can delay the other processes.
inline bool Eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline Bytes Hex(const std::string& text) {
    Bytes bytes;
    for (size_t i = 0; i + 1 < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        bytes.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return bytes;
}

// True while the client's init thread ("jxm_vs_init") runs in this process.
inline bool InitThreadRunning() {
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) return false;
    bool running = false;
    while (dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.') continue;
        std::ifstream comm(std::string("/proc/self/task/") + task->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        running |= name == "jxm_vs_init";
    }
    closedir(tasks);
    return running;
}

// Owns the process's private directories and its modem.
class ModemEnvironment {
  public:
    static ModemEnvironment& Get() {
        static ModemEnvironment* environment = new ModemEnvironment();  // lives to exit
        return *environment;
    }
    SimModem& modem() { return *modem_; }
    const std::string& sysroot() const { return sysroot_; }

    void WriteFile(const std::string& path, const std::string& contents) {
        std::string full = sysroot_ + path;
        for (size_t slash = full.find('/', 1); slash != std::string::npos;
             slash = full.find('/', slash + 1)) {
            mkdir(full.substr(0, slash).c_str(), 0755);
        }
        std::ofstream(full, std::ios::trunc) << contents;
    }
    void RemoveFile(const std::string& path) { unlink((sysroot_ + path).c_str()); }

    // Connects the client (once per process) and waits for its handle.
    bool Connect() {
        if (!connected_) {
            jxm_vs_initialize_jxm_vendor_service();
            connected_ = true;
        }
        return Eventually([] { return jxm_vs_current_client() != nullptr; });
    }

    // The modem goes away (the client drops its handle) and comes back; true
    // once the client holds a new handle (its init thread may still be
    // reading the configuration files).
    bool Restart() {
        modem_->Stop();
        if (!Eventually([] { return jxm_vs_current_client() == nullptr; })) return false;
        if (!modem_->Start()) return false;
        return Eventually([] { return jxm_vs_current_client() != nullptr; });
    }

  private:
    ModemEnvironment() {
        char dir_template[] = "/tmp/radioext-test-XXXXXX";
        dir_ = mkdtemp(dir_template);
        sysroot_ = dir_ + "/root";
        mkdir(sysroot_.c_str(), 0755);
        setenv("WV_JXM_SOCKET_DIR", dir_.c_str(), 1);
        platform::host::SetSysRootForTesting(sysroot_);
        modem_ = std::make_unique<SimModem>(dir_);
        modem_->Start();
    }
    std::string dir_;
    std::string sysroot_;
    std::unique_ptr<SimModem> modem_;
    bool connected_ = false;
};

}  // namespace radioext_test
