#pragma once

// What a thread of this process holds in the transport: its own lanes to
// other processes and the stack of incoming calls it is serving (innermost
// last), which decides where its own calls go and who its caller is.

#include <android-base/unique_fd.h>
#include <stdint.h>
#include <sys/socket.h>

#include <map>
#include <string>
#include <vector>

namespace transport::detail {

struct IncomingCall {
    int fd;  // lane the call came on; -1 for oneway calls (nobody waits)
    std::string peerKey;
    ucred credentials;
};

class ThreadState {
  public:
    static ThreadState& current();
    ~ThreadState();

    // This thread's lane to `peerKey`, or -1.
    int lane(const std::string& peerKey);
    void setLane(const std::string& peerKey, android::base::unique_fd fd);
    void closeLane(const std::string& peerKey);
    // The lane of the innermost two-way call from `peerKey` being served, -1
    // when none.
    int incomingLane(const std::string& peerKey) const;

    void push(IncomingCall call) { stack_.push_back(std::move(call)); }
    void pop() { stack_.pop_back(); }
    const IncomingCall* top() const { return stack_.empty() ? nullptr : &stack_.back(); }

  private:
    void checkGeneration();
    uint64_t generation_ = 0;
    std::map<std::string, android::base::unique_fd> lanes_;
    std::vector<IncomingCall> stack_;
};

// Descriptors the transport owns, closed in the child after fork() so that a
// forked child never keeps its parent's connections (nor its death) alive.
void registerTransportFd(int fd);
void unregisterTransportFd(int fd);
// Bumped in every forked child.
uint64_t forkGeneration();
// Installs the fork handlers (once).
void installForkHandlers();

}  // namespace transport::detail
