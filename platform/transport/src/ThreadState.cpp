#include "ThreadState.h"

#include <pthread.h>
#include <transport/CallingContext.h>
#include <transport/ProcessState.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <set>

#include "Runtime.h"

namespace transport::detail {

namespace {

std::mutex& fdMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
std::set<int>& fdSet() {
    static std::set<int>* s = new std::set<int>;
    return *s;
}
std::atomic<uint64_t> gGeneration{1};

void prepareFork() { fdMutex().lock(); }
void parentAfterFork() { fdMutex().unlock(); }
void childAfterFork() {
    for (int fd : fdSet()) close(fd);
    fdSet().clear();
    gGeneration.fetch_add(1);
    fdMutex().unlock();
    resetRuntimeAfterFork();
}

}  // namespace

void registerTransportFd(int fd) {
    std::lock_guard<std::mutex> lock(fdMutex());
    fdSet().insert(fd);
}

void unregisterTransportFd(int fd) {
    std::lock_guard<std::mutex> lock(fdMutex());
    fdSet().erase(fd);
}

uint64_t forkGeneration() { return gGeneration.load(std::memory_order_acquire); }

void installForkHandlers() {
    static std::once_flag once;
    std::call_once(once, [] { pthread_atfork(prepareFork, parentAfterFork, childAfterFork); });
}

ThreadState& ThreadState::current() {
    thread_local ThreadState state;
    state.checkGeneration();
    return state;
}

ThreadState::~ThreadState() {
    checkGeneration();
    for (auto& [key, lane] : lanes_) {
        std::lock_guard<std::mutex> lock(lane->mutex);
        closeLaneLocked(*lane);
    }
}

void closeLaneLocked(Lane& lane) {
    if (!lane.fd.ok()) return;
    unregisterTransportFd(lane.fd.get());
    lane.fd.reset();
}

void ThreadState::checkGeneration() {
    uint64_t now = forkGeneration();
    if (generation_ == now) return;
    // Inherited through fork: the descriptors are closed already.
    for (auto& [key, lane] : lanes_) {
        int closedByForkHandler = lane->fd.release();
        (void)closedByForkHandler;
    }
    lanes_.clear();
    stack_.clear();
    generation_ = now;
}

std::shared_ptr<Lane> ThreadState::acquireLane(const std::shared_ptr<Peer>& peer) {
    auto it = lanes_.find(peer->key);
    if (it == lanes_.end()) return nullptr;
    std::shared_ptr<Lane> lane = it->second;
    {
        std::lock_guard<std::mutex> lock(lane->mutex);
        if (lane->peer == peer && lane->fd.ok() && !peer->dead.load()) {
            lane->inUse = true;
            return lane;
        }
        closeLaneLocked(*lane);
    }
    lanes_.erase(it);
    return nullptr;
}

std::shared_ptr<Lane> ThreadState::addLane(const std::shared_ptr<Peer>& peer,
                                           android::base::unique_fd fd) {
    // Entries whose descriptor a peer's death closed go first.
    for (auto it = lanes_.begin(); it != lanes_.end();) {
        std::unique_lock<std::mutex> lock(it->second->mutex);
        bool closed = !it->second->fd.ok() && !it->second->inUse;
        lock.unlock();
        it = closed ? lanes_.erase(it) : std::next(it);
    }
    auto lane = std::make_shared<Lane>();
    lane->peer = peer;
    registerTransportFd(fd.get());
    lane->fd = std::move(fd);
    lane->inUse = true;
    {
        std::lock_guard<std::mutex> lock(peer->mutex);
        peer->lanes.push_back(lane);
    }
    lanes_[peer->key] = lane;
    return lane;
}

void ThreadState::releaseLane(const std::shared_ptr<Lane>& lane, bool keep) {
    std::lock_guard<std::mutex> lock(lane->mutex);
    lane->inUse = false;
    if (!keep || lane->peer->dead.load()) closeLaneLocked(*lane);
}

int ThreadState::incomingLane(const std::string& peerKey) const {
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
        if (it->fd >= 0 && it->peerKey == peerKey) return it->fd;
    }
    return -1;
}

}  // namespace transport::detail

namespace transport {

CallingContext callingContext() {
    const detail::IncomingCall* call = detail::ThreadState::current().top();
    if (call != nullptr && call->credentials.pid != 0) {
        return CallingContext{call->credentials.pid, call->credentials.uid, call->credentials.gid};
    }
    return CallingContext{getpid(), geteuid(), getegid()};
}

}  // namespace transport
