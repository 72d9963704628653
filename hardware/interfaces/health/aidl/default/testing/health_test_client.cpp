// A client of the health service in a process of its own, driven line by line
// on standard input; it answers on standard output:
//   register | register-null | unregister | update
//                    -> "<command> <exception> <status>"
//   capacity         -> "capacity <exception> <value>"
//   dump             -> "dump <length>", a newline, then the dump's bytes
//   hold <name>      -> becomes uid 65534 (after connecting as root), registers
//                       its callback under <name>: "hold <exception>"
//   publish <name>   -> registers its callback under <name>: "publish <exception>"
// Every healthInfoChanged its callback receives prints "info <batteryLevel>"
// (with --quiet it is only counted). It ends when standard input closes.

#include <aidl/android/hardware/health/BnHealthInfoCallback.h>
#include <aidl/android/hardware/health/IHealth.h>
#include <android/binder_manager.h>
#include <android/binder_process.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>

namespace {

using aidl::android::hardware::health::BnHealthInfoCallback;
using aidl::android::hardware::health::HealthInfo;
using aidl::android::hardware::health::IHealth;
using aidl::android::hardware::health::IHealthInfoCallback;

std::mutex gOut;
bool gQuiet = false;

void Say(const std::string& line) {
    std::lock_guard<std::mutex> lock(gOut);
    fwrite(line.data(), 1, line.size(), stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

std::string Result(const char* command, const ndk::ScopedAStatus& status) {
    return std::string(command) + " " + std::to_string(status.getExceptionCode()) + " " +
           std::to_string(status.getStatus());
}

class Callback : public BnHealthInfoCallback {
  public:
    ndk::ScopedAStatus healthInfoChanged(const HealthInfo& info) override {
        if (!gQuiet) Say("info " + std::to_string(info.batteryLevel));
        return ndk::ScopedAStatus::ok();
    }
};

std::string Dump(const std::shared_ptr<IHealth>& health) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return "dump -1";
    std::string text;
    // The service writes a few hundred bytes: well within the pipe's buffer.
    const binder_status_t status = AIBinder_dump(health->asBinder().get(), fds[1], nullptr, 0);
    close(fds[1]);
    char chunk[4096];
    ssize_t n;
    while ((n = read(fds[0], chunk, sizeof(chunk))) > 0) text.append(chunk, n);
    close(fds[0]);
    if (status != STATUS_OK) return "dump " + std::to_string(status);
    return "dump " + std::to_string(text.size()) + "\n" + text;
}

int Hold(const std::string& name, const ndk::SpAIBinder& binder) {
    // Connects while the manager's directory is reachable, then gives up root.
    (void)AServiceManager_checkService(name.c_str());
    if (setgid(65534) != 0 || setuid(65534) != 0) {
        Say("hold setuid " + std::to_string(errno));
        return 0;
    }
    Say("hold " + std::to_string(AServiceManager_addService(binder.get(), name.c_str())));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    gQuiet = argc > 1 && strcmp(argv[1], "--quiet") == 0;
    ABinderProcess_setThreadPoolMaxThreadCount(1);
    ABinderProcess_startThreadPool();

    const std::string name = std::string(IHealth::descriptor) + "/default";
    auto callback = ndk::SharedRefBase::make<Callback>();
    std::shared_ptr<IHealth> health;
    auto service = [&] {
        if (health == nullptr) {
            health = IHealth::fromBinder(ndk::SpAIBinder(AServiceManager_getService(name.c_str())));
        }
        return health;
    };
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.rfind("hold ", 0) == 0) {
            Hold(line.substr(5), callback->asBinder());
            continue;
        }
        if (line.rfind("publish ", 0) == 0) {
            Say("publish " + std::to_string(AServiceManager_addService(callback->asBinder().get(),
                                                                       line.substr(8).c_str())));
            continue;
        }
        if (service() == nullptr) {
            Say(line + " no-service");
            continue;
        }
        if (line == "register") {
            Say(Result("register", health->registerCallback(callback)));
        } else if (line == "register-null") {
            Say(Result("register-null", health->registerCallback(nullptr)));
        } else if (line == "unregister") {
            Say(Result("unregister", health->unregisterCallback(callback)));
        } else if (line == "update") {
            Say(Result("update", health->update()));
        } else if (line == "capacity") {
            int32_t value = -1;
            auto status = health->getCapacity(&value);
            Say("capacity " + std::to_string(status.getExceptionCode()) + " " +
                std::to_string(value));
        } else if (line == "dump") {
            Say(Dump(health));
        } else {
            Say(line + " unknown");
        }
    }
    return 0;
}
