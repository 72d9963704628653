#pragma once

// Input devices for tests: FIFOs in "dev/input" under a sysroot, opened,
// read and polled for real; only the evdev ioctls (type bits, key and switch
// state) are answered here, by the FIFO's inode.

#include <linux/input.h>

#include <map>
#include <string>
#include <vector>

namespace minui::testing {

class FakeEvdev {
  public:
    explicit FakeEvdev(const std::string& root);
    ~FakeEvdev();
    FakeEvdev(const FakeEvdev&) = delete;
    FakeEvdev& operator=(const FakeEvdev&) = delete;

    // Makes "dev/input/<name>" with the event types `types`, keys down and
    // switches on; it stays plugged (a writer holds it) until Unplug.
    void AddDevice(const std::string& name, const std::vector<int>& types,
                   const std::vector<int>& keys_down = {},
                   const std::vector<int>& switches_on = {});
    // Writes raw bytes or one event into the device.
    bool Write(const std::string& name, const void* bytes, size_t size);
    bool Send(const std::string& name, int type, int code, int value);
    // Drops the last writer: readers see a hang-up.
    void Unplug(const std::string& name);

    const std::string& dir() const { return dir_; }

    int Ioctl(int fd, unsigned long request, void* arg);

  private:
    struct Device {
        unsigned long types[1] = {};
        unsigned long keys[96 / sizeof(unsigned long)] = {};
        unsigned long switches[1] = {};
        int writer = -1;
    };
    std::string dir_;
    std::map<std::string, ino_t> names_;
    std::map<ino_t, Device> devices_;
};

}  // namespace minui::testing
