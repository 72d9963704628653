#pragma once

// One MCU channel device (or the client's side-channel descriptor): whole
// messages of at most 255 bytes, one per write and one per read, with every
// wait bounded.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "channel/ChannelEnvironment.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

constexpr size_t kSolvaneMessageMax = 255;
// Wait for a writable device and, in the service's exchanges, for each reply.
constexpr int kSolvaneWaitMs = 200;

class SolvaneChannel {
  public:
    explicit SolvaneChannel(const ChannelEnvironment& env = ChannelEnvironment::System());
    // Wraps an already open descriptor, which the channel then owns.
    explicit SolvaneChannel(int fd, const ChannelEnvironment& env = ChannelEnvironment::System());
    virtual ~SolvaneChannel();
    SolvaneChannel(const SolvaneChannel&) = delete;
    SolvaneChannel& operator=(const SolvaneChannel&) = delete;

    virtual bool Open(const std::string& path, int flags);
    virtual bool IsOpen() const;
    virtual void Close();
    virtual bool Write(const void* data, size_t count);
    // Reads one message into buffer[offset..]; count -1 means up to the end of
    // the 255-byte buffer. Returns the byte count, 0 at end of file, or -1.
    virtual ssize_t Read(uint8_t* buffer, int offset, int count, int timeoutMs, bool logTimeout);
    // Drops one stale message; its size, or -1 when nothing was waiting.
    virtual ssize_t EmptyReadBuffer();
    virtual int GetFd() const;

  private:
    bool WaitForPoll(short events, int timeoutMs, bool logTimeout);

    ChannelEnvironment env_;
    int fd = -1;
};

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
