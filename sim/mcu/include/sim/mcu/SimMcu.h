#pragma once

// In-process attachment of the simulated MCU: each Open() of a device gives
// the caller one end of a fresh SOCK_SEQPACKET socketpair (one write is one
// message, one read one reply, as on the real devices); a thread serves the
// other ends with McuCore. Tests hand OpenPath() to the service's device
// opener seam.

#include <sys/types.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/mcu/McuCore.h"

namespace sim::mcu {

// The device nodes of the real MCU, in Device order.
extern const std::array<const char*, kDeviceCount> kDevicePaths;

class SimMcu {
  public:
    SimMcu();
    ~SimMcu();
    SimMcu(const SimMcu&) = delete;
    SimMcu& operator=(const SimMcu&) = delete;

    // The service end of a new link to `device`, or -1 with errno set.
    int Open(Device device);
    // Maps the four device paths to Open(); any other path is opened for real.
    int OpenPath(const std::string& path, int flags);

    // The device node is absent: Open fails with ENOENT.
    void SetMissing(Device device, bool missing);
    // The next Open of `device` gives a descriptor that takes only `accept`
    // bytes of the next write (a real short write). False when this machine's
    // temporary directory cannot produce one.
    bool SetShortWrite(Device device, size_t accept);

    // A message from the MCU, sent now on the latest link of `device`.
    bool Inject(Device device, const Bytes& message);
    // The MCU closes its end of the latest link of `device`.
    void HangUp(Device device);

    // Runs `f(core)` under the simulator's lock.
    void WithCore(const std::function<void(McuCore&)>& f);
    std::vector<Bytes> Requests(Device device);
    // Waits until `device` has received at least `count` requests.
    bool WaitForRequests(Device device, size_t count, std::chrono::milliseconds timeout);
    int OpenCount(Device device);

  private:
    struct Link {
        Device device;
        int fd;  // simulator end
    };
    struct Pending {
        std::chrono::steady_clock::time_point due;
        Outgoing message;
    };

    void Run();
    void Wake();
    void Deliver(const Outgoing& message);  // lock held
    int LatestLink(Device device) const;    // lock held

    std::mutex mutex_;
    std::condition_variable changed_;
    McuCore core_;
    std::vector<Link> links_;
    std::vector<Pending> pending_;
    std::array<bool, kDeviceCount> missing_{};
    std::array<int, kDeviceCount> shortWrite_{};  // accepted bytes + 1; 0: off
    std::array<int, kDeviceCount> opens_{};
    int wakeFd_ = -1;
    bool stop_ = false;
    std::thread thread_;
};

// A regular file descriptor whose next write takes only `accept` bytes, made by
// placing the file offset just below the file system's largest file size.
// -1 when the file system in `directory` does not cut writes there.
int OpenShortWriteFile(const std::string& directory, size_t accept);

}  // namespace sim::mcu
