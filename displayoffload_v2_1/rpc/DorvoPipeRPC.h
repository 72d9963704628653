#pragma once

// The side-channel device: version query, and the relay of framed messages
// between a client's descriptor and the MCU.
//
// Framing: the client sends a length L (uint32, counting its own 4 bytes) and
// L - 4 payload bytes; the MCU receives 1, 108 and the same L + payload. The MCU
// sends two header bytes, L and the payload in one message; the client receives
// it without the two header bytes.

#include <cstdint>

#include "channel/SolvaneChannel.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

constexpr uint32_t kDorvoFrameMax = 253;  // so that 1, 108 + frame fits one message
constexpr uint32_t kDorvoFrameMin = 4;

class DorvoPipeRPC {
  public:
    explicit DorvoPipeRPC(SolvaneChannel* channel) : channel_(channel) {}
    virtual ~DorvoPipeRPC() = default;

    // The MCU's side-channel version, 0 on failure.
    virtual uint32_t GetDorvoPipeVersion();
    virtual bool ReadApMsgForwardToMcu(int clientFd);
    virtual bool ReadMcuMsgForwardToAp(int clientFd);

  private:
    uint8_t buffer_[256] = {};
    SolvaneChannel* channel_;
};

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
