#pragma once

// The side channel between a client and the MCU: the MCU's side-channel
// device, the client's descriptor and the thread that relays between them.

#include <cutils/native_handle.h>

#include <cstdint>
#include <memory>
#include <string>

#include "channel/SolvaneChannel.h"
#include "dorvo/DorvoThread.h"
#include "util/ServiceStatus.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

class DorvoPipe {
  public:
    DorvoPipe(std::string devicePath, const ChannelEnvironment& env,
              int pollTimeoutMs = kDorvoPollTimeoutMs);
    // Stops the thread before the channels it uses are released.
    virtual ~DorvoPipe();
    DorvoPipe(const DorvoPipe&) = delete;
    DorvoPipe& operator=(const DorvoPipe&) = delete;

    // The MCU side-channel device, opened at start-up.
    SolvaneChannel& dorvoChannel() { return *dorvoChannel_; }

    // Version known from an earlier CreateDorvoPipe, or 0.
    uint32_t dorvoPipeVersion() const { return dorvoPipeVersion_; }
    // Takes over a duplicate of the handle's one descriptor and starts relaying.
    virtual ServiceStatus CreateDorvoPipe(const native_handle_t* handle);
    bool IsForwarding() const { return dorvoThread_->IsRunning(); }

  private:
    std::string devicePath_;
    ChannelEnvironment env_;
    int pollTimeoutMs_;
    uint32_t dorvoPipeVersion_ = 0;
    std::unique_ptr<DorvoThread> dorvoThread_;
    std::unique_ptr<SolvaneChannel> dorvoChannel_;
    std::unique_ptr<SolvaneChannel> appPipeChannel_;
};

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
