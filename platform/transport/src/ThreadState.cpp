#include "ThreadState.h"

#include <pthread.h>
#include <transport/CallingContext.h>
#include <transport/ProcessState.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <set>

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
    for (auto& [key, fd] : lanes_) unregisterTransportFd(fd.get());
}

void ThreadState::checkGeneration() {
    uint64_t now = forkGeneration();
    if (generation_ == now) return;
    // Inherited through fork: the descriptors are closed already.
    for (auto& [key, fd] : lanes_) {
        int closedByForkHandler = fd.release();
        (void)closedByForkHandler;
    }
    lanes_.clear();
    stack_.clear();
    generation_ = now;
}

int ThreadState::lane(const std::string& peerKey) {
    auto it = lanes_.find(peerKey);
    return it == lanes_.end() ? -1 : it->second.get();
}

void ThreadState::setLane(const std::string& peerKey, android::base::unique_fd fd) {
    registerTransportFd(fd.get());
    lanes_[peerKey] = std::move(fd);
}

void ThreadState::closeLane(const std::string& peerKey) {
    auto it = lanes_.find(peerKey);
    if (it == lanes_.end()) return;
    unregisterTransportFd(it->second.get());
    lanes_.erase(it);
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
