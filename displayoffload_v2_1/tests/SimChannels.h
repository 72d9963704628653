#pragma once

// The four MCU channels attached to a simulated MCU over socketpairs.

#include <fcntl.h>

#include <memory>

#include "channel/SolvaneChannel.h"
#include "sim/mcu/SimMcu.h"

namespace vendor::vantor_quorvel::displayoffload::implementation::testing {

using sim::mcu::Bytes;
using sim::mcu::Device;
using sim::mcu::Fault;
using sim::mcu::FaultKind;
using sim::mcu::McuCore;

inline ChannelEnvironment SimEnvironment(sim::mcu::SimMcu& mcu) {
    ChannelEnvironment env = ChannelEnvironment::System();
    env.open = [&mcu](const std::string& path, int flags) { return mcu.OpenPath(path, flags); };
    return env;
}

struct SimChannels {
    sim::mcu::SimMcu mcu;
    ChannelEnvironment env = SimEnvironment(mcu);
    SolvaneChannel display{env};
    SolvaneChannel render{env};
    SolvaneChannel brightness{env};
    SolvaneChannel dorvo{env};

    SimChannels() {
        display.Open("/dev/solvane_display", O_RDWR);
        render.Open("/dev/solvane_render", O_RDWR);
        brightness.Open("/dev/solvane_brightness", O_RDWR);
        dorvo.Open("/dev/solvane_dorvo", O_RDWR);
    }
    void Core(const std::function<void(McuCore&)>& f) { mcu.WithCore(f); }
    void SetFault(Device d, uint8_t command, Fault fault) {
        mcu.WithCore([&](McuCore& c) { c.SetFault(d, command, fault); });
    }
};

}  // namespace vendor::vantor_quorvel::displayoffload::implementation::testing
