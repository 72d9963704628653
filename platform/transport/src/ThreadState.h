#pragma once

// What a thread of this process holds in the transport: its own lanes to
// other processes and the stack of incoming calls it is serving (innermost
// last), which decides where its own calls go and who its caller is.

#include <android-base/unique_fd.h>
#include <stdint.h>
#include <sys/socket.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace transport::detail {

struct Peer;

// One thread's own connection to a peer, for its calls there. The peer's
// death closes it (Runtime::peerDied) unless the thread is using it; then the
// thread closes it when its call returns.
struct Lane {
    std::shared_ptr<Peer> peer;
    std::mutex mutex;  // guards fd and inUse
    android::base::unique_fd fd;
    bool inUse = false;
};

struct IncomingCall {
    int fd;  // lane the call came on; -1 for oneway calls (nobody waits)
    std::string peerKey;
    ucred credentials;
};

class ThreadState {
  public:
    static ThreadState& current();
    ~ThreadState();

    // This thread's open lane to `peer`, marked in use, or null. Lanes of
    // dead peers (or of an earlier process under the same key) are dropped.
    std::shared_ptr<Lane> acquireLane(const std::shared_ptr<Peer>& peer);
    // Keeps `fd` as the lane to `peer`, marked in use.
    std::shared_ptr<Lane> addLane(const std::shared_ptr<Peer>& peer, android::base::unique_fd fd);
    // Ends the use of `lane`; `keep` false (a failed call) closes it.
    void releaseLane(const std::shared_ptr<Lane>& lane, bool keep);
    // The lane of the innermost two-way call from `peerKey` being served, -1
    // when none.
    int incomingLane(const std::string& peerKey) const;

    void push(IncomingCall call) { stack_.push_back(std::move(call)); }
    void pop() { stack_.pop_back(); }
    const IncomingCall* top() const { return stack_.empty() ? nullptr : &stack_.back(); }

  private:
    void checkGeneration();
    uint64_t generation_ = 0;
    std::map<std::string, std::shared_ptr<Lane>> lanes_;
    std::vector<IncomingCall> stack_;
};

// Closes the lane's descriptor (caller holds lane.mutex).
void closeLaneLocked(Lane& lane);

// Descriptors the transport owns, closed in the child after fork() so that a
// forked child never keeps its parent's connections (nor its death) alive.
void registerTransportFd(int fd);
void unregisterTransportFd(int fd);
// Bumped in every forked child.
uint64_t forkGeneration();
// Installs the fork handlers (once).
void installForkHandlers();

}  // namespace transport::detail
