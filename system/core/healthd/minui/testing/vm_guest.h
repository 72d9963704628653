#pragma once

// What the cases inside the test VM (sim/vm/run-vm) share: the work
// directory the host gave, the display as qemu shows it, and uinput devices.

#include <android-base/file.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace minui::testing {

// The work directory shared with the host; empty outside the VM.
inline std::string Work() {
    const char* work = getenv("WV_VM_WORK");
    return work ? work : "";
}

// The display as qemu shows it: RGB bytes of a PPM from the monitor's screendump.
inline std::string Screendump(int* width, int* height) {
    static int n = 0;
    std::string file = Work() + "/shot" + std::to_string(++n) + ".ppm";
    printf("\nWV_SCREENDUMP %s\n", file.c_str());
    fflush(stdout);
    for (int i = 0; i < 200 && access((file + ".done").c_str(), F_OK) != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::string ppm;
    if (!android::base::ReadFileToString(file, &ppm)) return {};
    int maxval = 0, consumed = 0;
    if (sscanf(ppm.c_str(), "P6 %d %d %d%n", width, height, &maxval, &consumed) != 3) return {};
    return ppm.substr(consumed + 1);
}

// A uinput device of `types` with `keys` and `switches`.
class Uinput {
  public:
    Uinput(const char* name, const std::vector<int>& types, const std::vector<int>& codes) {
        fd_ = open("/dev/uinput", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        for (int t : types) ioctl(fd_, UI_SET_EVBIT, t);
        for (int c : codes) {
            if (std::find(types.begin(), types.end(), EV_KEY) != types.end())
                ioctl(fd_, UI_SET_KEYBIT, c);
            if (std::find(types.begin(), types.end(), EV_SW) != types.end())
                ioctl(fd_, UI_SET_SWBIT, c);
            if (std::find(types.begin(), types.end(), EV_ABS) != types.end()) {
                uinput_abs_setup abs{};
                abs.code = static_cast<__u16>(c);
                abs.absinfo.maximum = 100;
                ioctl(fd_, UI_ABS_SETUP, &abs);
            }
        }
        uinput_setup setup{};
        setup.id.bustype = BUS_VIRTUAL;
        strncpy(setup.name, name, sizeof(setup.name) - 1);
        ioctl(fd_, UI_DEV_SETUP, &setup);
        ok_ = ioctl(fd_, UI_DEV_CREATE) == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the node appears
    }
    ~Uinput() { Destroy(); }
    bool ok() const { return ok_; }
    void Emit(int type, int code, int value) {
        input_event ev{};
        ev.type = static_cast<__u16>(type);
        ev.code = static_cast<__u16>(code);
        ev.value = value;
        input_event syn{};
        syn.type = EV_SYN;
        ASSERT_EQ(write(fd_, &ev, sizeof(ev)), static_cast<ssize_t>(sizeof(ev)));
        ASSERT_EQ(write(fd_, &syn, sizeof(syn)), static_cast<ssize_t>(sizeof(syn)));
    }
    void Destroy() {
        if (fd_ < 0) return;
        ioctl(fd_, UI_DEV_DESTROY);
        close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
    bool ok_ = false;
};

}  // namespace minui::testing
