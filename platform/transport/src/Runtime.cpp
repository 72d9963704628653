// Carries calls and object references between processes over sockets in one directory. An outgoing
// call leaves through transact() on a lane of the calling thread, which waits there for the reply
// and serves nested calls meanwhile. Incoming calls travel from epoll through handleEpollEvent(),
// handleEvent() and handleMessage() to serveTransaction(). Control connections carry reference
// counts, and their hang-up leads to peerDied(). mutex_ guards the maps of peers, proxies and
// connections, while peers, lanes and connections have a mutex each; ensureStarted() must succeed
// before sockets are used.
#define LOG_TAG "transport"

#include "Runtime.h"

#include <errno.h>
#include <log/log.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <transport/ProcessState.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "Proxy.h"
#include "ThreadState.h"

namespace transport::detail {

using android::BAD_TYPE;
using android::BAD_VALUE;
using android::DEAD_OBJECT;
using android::INVALID_OPERATION;
using android::OK;
using android::PERMISSION_DENIED;
using android::TIMED_OUT;
using android::base::unique_fd;

namespace {

// Epoll user data of the two descriptors that are not connections. A connection has its serial in
// the upper 32 bits, so a non-zero serial cannot collide with these.
constexpr uint64_t kWakeTag = 1;
constexpr uint64_t kListenTag = 2;
// How often one pool thread looks for connections past their deadlines.
constexpr int kSweepPeriodMs = 250;

// Deadlines are kept on the steady clock, which does not jump when the wall clock is set.
int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Errors of connect() that mean nobody listens under the key any more.
bool peerIsGone(int error) {
    return error == -ECONNREFUSED || error == -ENOENT || error == -ENOTDIR;
}

// True when the other end of `fd` has hung up.
bool hungUp(int fd) {
    // The zero timeout makes this a probe that never waits. POLLRDHUP also catches a peer that
    // closed only its sending side.
    pollfd p{fd, POLLRDHUP, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL)) != 0;
}

// Path of the own listening socket, for removal at exit.
char gListenPath[108];

// Runs from atexit(). An empty path means that none was recorded or that releaseAll() has removed
// the socket already.
void removeListenPath() {
    if (gListenPath[0] != '\0') unlink(gListenPath);
}

std::string randomKey() {
    uint64_t nonce = 0;
    if (getrandom(&nonce, sizeof(nonce), 0) != sizeof(nonce)) {
        nonce = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    char buffer[48];
    // Pid 1234 and nonce 0xab give p1234-00000000000000ab. pidOfKey() reads the pid back when a
    // peer greets, so both must agree on this form.
    snprintf(buffer, sizeof(buffer), "p%d-%016llx", static_cast<int>(getpid()),
             static_cast<unsigned long long>(nonce));
    return buffer;
}

// The pid a process key names ("p<pid>-..."), 0 for other keys.
pid_t pidOfKey(const std::string& key) {
    if (key.size() < 3 || key[0] != 'p') return 0;
    pid_t pid = 0;
    size_t i = 1;
    for (; i < key.size() && key[i] >= '0' && key[i] <= '9'; ++i) {
        // Tested before each digit is added, so pid stays at or below 10000000 * 10 + 9 and cannot
        // overflow.
        if (pid > 10000000) return 0;
        pid = pid * 10 + (key[i] - '0');
    }
    // The dash is required: p1234-ab gives 1234, while p1234 and p12x-ab give 0.
    return (i < key.size() && key[i] == '-') ? pid : 0;
}

// The directory must not let others plant sockets in it.
bool directoryIsSafe(const std::string& dir) {
    struct stat st;
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // Root may own the directory as well as the effective user. Mode 0755 passes the next test,
    // 0775 does not.
    if (st.st_uid != geteuid() && st.st_uid != 0) return false;
    return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Sizes and counts are narrowed to the header's fields, so both callers check withinLimits() on
// the message first.
FrameHeader messageHeader(FrameKind kind, const Message& m, size_t tableSize) {
    FrameHeader h;
    h.kind = kind;
    h.dataSize = static_cast<uint32_t>(m.data.size());
    h.objectTableSize = static_cast<uint32_t>(tableSize);
    h.objectCount = static_cast<uint16_t>(m.objects.size());
    h.fdCount = static_cast<uint16_t>(m.fds.size());
    return h;
}

bool withinLimits(const Message& m) {
    return m.data.size() <= kMaxMessageBytes && m.objects.size() <= kMaxObjectsPerMessage &&
           m.fds.size() <= kMaxFdsPerMessage;
}

}  // namespace

Connection::Connection() : generation(forkGeneration()) {}

Connection::~Connection() {
    if (generation != forkGeneration()) {
        int abandoned = fd.release();  // closed by the fork handler; the number may be reused
        (void)abandoned;
        return;
    }
    // Done while the descriptor is still open; the member closes it after this body, and its
    // number may then be given out again.
    if (fd.ok()) unregisterTransportFd(fd.get());
}

// Opens no socket yet, which leaves becomeContextManager() the chance to choose the key first. An
// empty environment variable counts as unset.
Runtime::Runtime() {
    installForkHandlers();
    const char* env = getenv(kSocketDirectoryEnv);
    directory_ = (env != nullptr && *env != '\0') ? env : kDefaultSocketDirectory;
}

// ---------------------------------------------------------------- start, pool

status_t Runtime::ensureStarted() {
    if (abandoned()) return DEAD_OBJECT;
    std::lock_guard<std::mutex> lock(mutex_);
    return startLocked();
}

// The caller holds mutex_. started_ is set as the last step, so after a failure the next call
// tries again under the key already made.
status_t Runtime::startLocked() {
    if (started_) return OK;
    if (!directoryIsSafe(directory_)) {
        ALOGE("socket directory %s is missing or writable by others", directory_.c_str());
        return PERMISSION_DENIED;
    }
    // becomeContextManager() has set the key before it comes here; other processes get a random
    // one.
    if (key_.empty()) key_ = randomKey();
    if (!epollFd_.ok()) {
        epollFd_.reset(epoll_create1(EPOLL_CLOEXEC));
        wakeFd_.reset(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
        if (!epollFd_.ok() || !wakeFd_.ok()) return -errno;
        registerTransportFd(epollFd_.get());
        registerTransportFd(wakeFd_.get());
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.u64 = kWakeTag;
        epoll_ctl(epollFd_.get(), EPOLL_CTL_ADD, wakeFd_.get(), &ev);
        wakeFdRaw_.store(wakeFd_.get(), std::memory_order_release);
        // A shutdown() that ran before wakeFdRaw_ was stored had no descriptor to write to, so its
        // wake-up is made up for here.
        if (shutdown_.load()) shutdown();
    }
    listenPath_ = directory_ + "/" + key_;
    int fd = listenAt(listenPath_);
    if (fd < 0) {
        ALOGE("cannot listen at %s: %s", listenPath_.c_str(), strerror(-fd));
        return fd;
    }
    listenFd_.reset(fd);
    registerTransportFd(fd);
    if (listenPath_.size() < sizeof(gListenPath)) {
        memcpy(gListenPath, listenPath_.c_str(), listenPath_.size() + 1);
        // The static registers the handler once, even if a Runtime made after a fork passes here
        // again. The handler reads the path that gListenPath holds when it runs.
        static bool registered = (atexit(removeListenPath), true);
        (void)registered;
    }
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = kListenTag;
    epoll_ctl(epollFd_.get(), EPOLL_CTL_ADD, fd, &ev);
    started_ = true;
    return OK;
}

// Has an effect on the pool only before startThreadPool(), which reads both values once.
void Runtime::setMaxThreads(size_t maxThreads, bool callerWillJoin) {
    std::lock_guard<std::mutex> lock(mutex_);
    maxThreads_ = maxThreads;
    callerWillJoin_ = callerWillJoin;
}

void Runtime::startThreadPool() {
    if (ensureStarted() != OK) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (poolStarted_) return;
    poolStarted_ = true;
    size_t count = maxThreads_;
    // The thread that will join counts towards the maximum: with 4 and a joining caller, 3 threads
    // are created.
    if (callerWillJoin_ && count > 0) --count;
    for (size_t i = 0; i < count; ++i) poolThreads_.emplace_back([this] { serveLoop(); });
}

void Runtime::joinThreadPool() {
    if (ensureStarted() != OK) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++joinedThreads_;
    }
    serveLoop();
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Of several joined threads only the last one to leave cleans up; the others return at
        // once.
        if (--joinedThreads_ != 0) return;
        threads.swap(poolThreads_);
    }
    for (auto& t : threads) {
        // A pool thread may have called this itself, and a thread cannot join itself.
        if (t.get_id() == std::this_thread::get_id()) {
            t.detach();
        } else {
            t.join();
        }
    }
    // Comes after the joins, when the other pool threads have stopped using the connections.
    releaseAll();
}

// Takes no lock, which allows startLocked() to call it with mutex_ held.
void Runtime::shutdown() {
    shutdown_.store(true);
    int fd = wakeFdRaw_.load(std::memory_order_acquire);
    if (fd >= 0) {
        uint64_t one = 1;
        // The counter is never read back, so the eventfd stays readable and wakes every thread
        // that waits in epoll_wait(), not just one.
        ssize_t r = write(fd, &one, sizeof(one));
        (void)r;
    }
}

void Runtime::serveLoop() {
    while (!shutdown_.load()) {
        epoll_event ev{};
        // Fetches one event at a time and leaves the rest to other threads. The wait is bounded,
        // so deadlines are checked even when nothing arrives.
        int n = epoll_wait(epollFd_.get(), &ev, 1, waitTimeoutMs());
        if (shutdown_.load()) break;
        // Done before the event, whose handling may run a long call.
        maintain();
        if (n > 0) handleEpollEvent(ev);
    }
}

void Runtime::maintain() {
    int64_t due = nextSweepMs_.load();
    // Several threads may find the sweep due. The exchange succeeds for one of them, and the
    // others see a changed value and go on.
    if (nowMs() >= due && nextSweepMs_.compare_exchange_strong(due, nowMs() + kSweepPeriodMs)) {
        sweep();
    }
}

void Runtime::handleEpollEvent(const epoll_event& ev) {
    if (ev.data.u64 == kWakeTag) return;
    if (ev.data.u64 == kListenTag) {
        handleListen();
        return;
    }
    // Undoes the packing of armLocked(): serial 7 with tag 3 arrives as 0x0000000700000003.
    // Looking the serial up, instead of storing a pointer, lets an event for a connection closed
    // meanwhile find nothing.
    const uint64_t serial = ev.data.u64 >> 32;
    const uint32_t tag = static_cast<uint32_t>(ev.data.u64);
    std::shared_ptr<Connection> connection;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = connections_.find(serial);
        if (it != connections_.end()) connection = it->second;
    }
    if (connection == nullptr) return;
    {
        std::lock_guard<std::mutex> lock(connection->mutex);
        // queueSend() may have re-armed the connection after this event was fetched; the event
        // then carries an older tag and is left out. Clearing `armed` hands the connection to this
        // thread until it is armed again.
        if (!connection->armed || connection->armTag != tag) return;  // re-armed since
        connection->armed = false;
    }
    handleEvent(connection, ev.events);
}

// The descriptor handed out is the runtime's own epoll set and must not be closed by the caller,
// who polls it and calls handlePolledCommands() when it is readable.
status_t Runtime::setupPolling(int* fd) {
    if (fd == nullptr) return BAD_VALUE;
    status_t st = ensureStarted();
    if (st != OK) return st;
    *fd = epollFd_.get();
    return OK;
}

status_t Runtime::handlePolledCommands() {
    status_t st = ensureStarted();
    if (st != OK) return st;
    if (shutdown_.load()) return DEAD_OBJECT;
    waitTimeoutMs();  // resumes a paused listener when its back-off is over
    maintain();
    for (;;) {
        epoll_event ev{};
        // The zero timeout drains what is ready and then returns. A failing epoll_wait() ends the
        // loop with OK as well.
        if (epoll_wait(epollFd_.get(), &ev, 1, 0) <= 0 || shutdown_.load()) return OK;
        handleEpollEvent(ev);
    }
}

// Resumes a paused listener as a side effect. With 40 ms of back-off left it returns 40, with 600
// left or no pause it returns kSweepPeriodMs.
int Runtime::waitTimeoutMs() {
    int timeout = kSweepPeriodMs;
    if (listenPaused_.load()) {
        int64_t left;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            left = listenRetryAtMs_ - nowMs();
        }
        // mutex_ is released by now because resumeListening() takes it again.
        if (left <= 0) {
            resumeListening();
        } else if (left < timeout) {
            timeout = static_cast<int>(left);
        }
    }
    return timeout;
}

void Runtime::sweep() {
    std::vector<std::shared_ptr<Connection>> late;
    const int64_t now = nowMs();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [serial, c] : connections_) {
            int64_t in = c->inDeadline.load(), out = c->outDeadline.load();
            // A deadline of 0 means none is set. Late connections are only collected here:
            // dropping one locks mutex_ and erases from the map being walked.
            if ((in != 0 && now >= in) || (out != 0 && now >= out)) late.push_back(c);
        }
    }
    for (auto& c : late) {
        warnMalformed("dropping a connection that stalled", c->peerKey);
        dropConnection(c);
    }
}

// Moves every reference into locals first and lets go of them at the end without a lock, since
// destructors run then and ~Proxy() comes back through proxyDestroyed(), which locks mutex_.
void Runtime::releaseAll() {
    std::vector<sp<LocalObject>> drop;
    std::vector<sp<Proxy>> proxies;
    std::vector<std::shared_ptr<Connection>> connections;
    std::vector<std::shared_ptr<Peer>> peers;
    exports_.clear(&drop);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [id, weak] : proxies_) {
            sp<Proxy> p = weak.promote();
            if (p != nullptr) proxies.push_back(std::move(p));
        }
        proxies_.clear();
        for (auto& [serial, c] : connections_) connections.push_back(c);
        for (auto& [key, p] : peers_) peers.push_back(p);
        if (listenFd_.ok()) {
            epoll_ctl(epollFd_.get(), EPOLL_CTL_DEL, listenFd_.get(), nullptr);
            unregisterTransportFd(listenFd_.get());
            listenFd_.reset();
            unlink(listenPath_.c_str());
            gListenPath[0] = '\0';
        }
    }
    // Marked dead before the proxies go, so that proxyDestroyed() sends no release messages and
    // ensureControl() opens no new connection.
    for (auto& p : peers) p->dead.store(true);
    for (auto& c : connections) closeConnection(c);
    for (auto& p : peers) {
        std::lock_guard<std::mutex> lock(p->mutex);
        p->controlOut.reset();
    }
    for (auto& p : proxies) p->dropRecipients();
    proxies.clear();
    drop.clear();
}

// Sets a flag and nothing else: in the child a mutex may be held by a thread that no longer
// exists. From then on transact() and ensureStarted() answer DEAD_OBJECT and proxyDestroyed() does
// nothing.
void Runtime::abandonAfterFork() { abandoned_.store(true, std::memory_order_release); }

// ---------------------------------------------------------------- connections

std::shared_ptr<Peer> Runtime::peerFor(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = peers_.find(key);
    // The manager's key outlives a manager: a restarted one is a new peer.
    if (it != peers_.end() && !(it->second->dead.load() && key == kContextManagerKey)) {
        return it->second;
    }
    auto peer = std::make_shared<Peer>(key);
    // Proxies of a dead manager keep their old Peer through its shared_ptr. proxyFor() compares
    // the two pointers to tell them from proxies of the new one.
    peers_[key] = peer;
    return peer;
}

std::shared_ptr<Connection> Runtime::openConnection(const std::string& key, ConnectionRole role,
                                                    status_t* error) {
    *error = ensureStarted();
    if (*error != OK) return nullptr;
    int fd = connectTo(directory_ + "/" + key);
    if (fd < 0) {
        // Out of descriptors or memory here says nothing about the peer.
        *error = peerIsGone(fd) ? DEAD_OBJECT : android::NO_MEMORY;
        return nullptr;
    }
    auto c = std::make_shared<Connection>();
    c->fd.reset(fd);
    registerTransportFd(fd);
    c->outgoing = true;
    // No greeting comes back to the side that connects, so the connection counts as greeted from
    // the start.
    c->helloSeen = true;
    c->role = role;
    c->peerKey = key;
    // The first message on a connection names this process and the role. handleHello() on the
    // other side accepts nothing else before it.
    FrameHeader h;
    h.kind = FrameKind::kHello;
    h.code = static_cast<uint32_t>(role);
    h.dataSize = static_cast<uint32_t>(key_.size());
    *error = sendMessage(fd, h, reinterpret_cast<const uint8_t*>(key_.data()), key_.size(), {}, {});
    if (*error != OK) {
        *error = DEAD_OBJECT;
        return nullptr;
    }
    return c;
}

// Opens the outgoing control connection unless there is one. openConnection() locks mutex_ while
// peer->mutex is held, so a peer's mutex must not be taken with mutex_ held.
bool Runtime::ensureControl(const std::shared_ptr<Peer>& peer) {
    if (peer->dead.load()) return false;
    std::shared_ptr<Connection> opened;
    status_t error = OK;
    {
        // Held across the connect, so that two threads cannot open two control connections to one
        // peer.
        std::lock_guard<std::mutex> lock(peer->mutex);
        if (peer->controlOut != nullptr) return true;
        opened = openConnection(peer->key, ConnectionRole::kControl, &error);
        if (opened != nullptr) {
            ucred cred{};
            socklen_t len = sizeof(cred);
            if (getsockopt(opened->fd.get(), SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0) {
                // handleHello() needs this pid to check a greeting under the manager's key.
                peer->pid = cred.pid;
            }
            peer->controlOut = opened;
        }
    }
    if (opened == nullptr) {
        // Runs after peer->mutex is released, because peerDied() locks it. With any other error,
        // such as a lack of descriptors, the peer stays alive and a later call tries again.
        if (error == DEAD_OBJECT) peerDied(peer->key);
        return false;
    }
    addToEpoll(opened);
    return true;
}

void Runtime::addToEpoll(const std::shared_ptr<Connection>& c) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The map gets the connection before epoll does. An event that came earlier would find no
        // entry, and as each arming gives a single event it would be lost.
        c->serial = nextSerial_++;
        connections_[c->serial] = c;
    }
    std::lock_guard<std::mutex> lock(c->mutex);
    armLocked(*c, EPOLL_CTL_ADD);
}

void Runtime::armLocked(Connection& c, int op) {
    // While replies wait to be sent nothing more is read: a peer that sends
    // calls but reads no answers stalls only itself.
    epoll_event ev{};
    // One-shot: after an event the connection stays silent until it is armed again, which keeps
    // two threads from reading it at once. The caller holds c.mutex.
    ev.events = EPOLLRDHUP | EPOLLONESHOT | (c.out.empty() ? EPOLLIN : EPOLLOUT);
    // The new tag outdates an event that another thread has fetched but not yet handled.
    ev.data.u64 = (c.serial << 32) | ++c.armTag;
    c.armed = true;
    epoll_ctl(epollFd_.get(), op, c.fd.get(), &ev);
}

void Runtime::rearm(const std::shared_ptr<Connection>& c) {
    std::lock_guard<std::mutex> lock(c->mutex);
    // A closed connection has left the epoll set and cannot be modified there.
    if (c->closed.load()) return;
    armLocked(*c, EPOLL_CTL_MOD);
}

void Runtime::closeConnection(const std::shared_ptr<Connection>& c) {
    // Several threads may close the same connection; the first does the work. The descriptor
    // itself stays open until the last reference to the connection goes, so a thread still using
    // it cannot hit a reused number, while the shutdown below ends its transfers.
    if (c->closed.exchange(true)) return;
    epoll_ctl(epollFd_.get(), EPOLL_CTL_DEL, c->fd.get(), nullptr);
    ::shutdown(c->fd.get(), SHUT_RDWR);
    std::deque<OutgoingMessage> dropped;  // their descriptors close outside the locks
    {
        std::lock_guard<std::mutex> lock(c->mutex);
        dropped.swap(c->out);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    connections_.erase(c->serial);
}

// Losing a control connection means that the peer is dead, whereas losing a lane ends only the
// calls on it. The key is empty for a connection that has not greeted.
void Runtime::dropConnection(const std::shared_ptr<Connection>& c) {
    closeConnection(c);
    if (c->role == ConnectionRole::kControl && !c->peerKey.empty()) peerDied(c->peerKey);
}

status_t Runtime::queueSend(const std::shared_ptr<Connection>& c, OutgoingMessage&& m) {
    std::lock_guard<std::mutex> lock(c->mutex);
    if (c->closed.load()) return DEAD_OBJECT;
    // Only an empty queue allows sending at once; otherwise this message would overtake those
    // waiting.
    if (c->out.empty()) {
        status_t st = sendAvailable(c->fd.get(), &m);
        if (st != android::WOULD_BLOCK) return st;
    }
    // With 64 messages waiting the next one is refused, and the callers then give the connection
    // up.
    if (c->out.size() >= kMaxQueuedMessagesPerConnection) return android::NO_MEMORY;
    // The time starts with the first message that waits. flushQueue() restarts it whenever one has
    // gone out, so a slow peer that makes progress is kept.
    if (c->out.empty()) c->outDeadline.store(nowMs() + kCallTimeoutMs);
    c->out.push_back(std::move(m));
    // Armed for reading: arm for writing instead. Otherwise the thread that
    // handles the connection arms it when done.
    if (c->armed) armLocked(*c, EPOLL_CTL_MOD);
    return OK;
}

status_t Runtime::flushQueue(const std::shared_ptr<Connection>& c) {
    std::deque<OutgoingMessage> sent;  // their descriptors close outside the lock
    std::lock_guard<std::mutex> lock(c->mutex);
    while (!c->out.empty()) {
        status_t st = sendAvailable(c->fd.get(), &c->out.front());
        // A full socket is no failure. The message stays at the front, and handleEvent() finds the
        // queue filled and arms for writing.
        if (st == android::WOULD_BLOCK) return OK;
        if (st != OK) return st;
        sent.push_back(std::move(c->out.front()));
        c->out.pop_front();
        c->outDeadline.store(c->out.empty() ? 0 : nowMs() + kCallTimeoutMs);
    }
    return OK;
}

bool Runtime::controlHungUp(const std::shared_ptr<Peer>& peer) {
    std::shared_ptr<Connection> c;
    {
        std::lock_guard<std::mutex> lock(peer->mutex);
        c = peer->controlOut;
    }
    // Without a control connection one is tried now. The answer is true only if that showed the
    // peer dead, not if this process ran short of descriptors.
    if (c == nullptr) return !ensureControl(peer) && peer->dead.load();
    return hungUp(c->fd.get());
}

void Runtime::peerDied(const std::string& key) {
    std::shared_ptr<Peer> peer;
    std::vector<sp<Proxy>> proxies;
    std::vector<std::shared_ptr<Connection>> connections;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = peers_.find(key);
        // No entry means that another thread has handled this death already, which makes repeated
        // calls harmless.
        if (it == peers_.end()) return;
        peer = it->second;
        // The entry goes with the peer: what still refers to it keeps the
        // object, and a later reference to the key starts afresh.
        peers_.erase(it);
        if (peer->dead.exchange(true)) return;
        // The map sorts by key and then by id, so {key, 0} leads to the first proxy of this peer
        // and the walk stops at the next key.
        for (auto p = proxies_.lower_bound({key, 0}); p != proxies_.end() && p->first.first == key;
             ++p) {
            // Promoting keeps the proxy alive until its recipients have been told; one that is
            // already being destroyed is passed over.
            sp<Proxy> proxy = p->second.promote();
            if (proxy != nullptr) proxies.push_back(std::move(proxy));
        }
        for (auto& [serial, c] : connections_) {
            if (c->peerKey == key && c->role == ConnectionRole::kControl) connections.push_back(c);
        }
    }
    for (auto& c : connections) closeConnection(c);
    std::vector<std::weak_ptr<Lane>> lanes;
    {
        std::lock_guard<std::mutex> lock(peer->mutex);
        peer->controlOut.reset();
        lanes.swap(peer->lanes);
    }
    // Every thread's idle lane to the peer closes now; one in use closes when
    // its call returns.
    for (auto& weak : lanes) {
        if (std::shared_ptr<Lane> lane = weak.lock()) {
            std::lock_guard<std::mutex> lock(lane->mutex);
            if (!lane->inUse) closeLaneLocked(*lane);
        }
    }
    std::vector<sp<LocalObject>> drop;
    exports_.peerDied(key, &drop);
    // Recipients are told last and with no lock held, so they can call into the runtime again,
    // where this peer already counts as dead.
    for (auto& p : proxies) p->notifyDeath();
    proxies.clear();
    drop.clear();
}

// Reports no failure to the caller: without a control connection the message is simply not sent.
void Runtime::sendControl(const std::shared_ptr<Peer>& peer, FrameKind kind, uint64_t target,
                          uint32_t code, const std::string& data) {
    if (!ensureControl(peer)) return;
    std::shared_ptr<Connection> c;
    {
        std::lock_guard<std::mutex> lock(peer->mutex);
        c = peer->controlOut;
    }
    // The peer may have died between ensureControl() and the second lock.
    if (c == nullptr) return;
    OutgoingMessage m;
    m.header.kind = kind;
    m.header.target = target;
    m.header.code = code;
    m.header.dataSize = static_cast<uint32_t>(data.size());
    m.data.assign(data.begin(), data.end());
    status_t st = queueSend(c, std::move(m));
    // A dead peer is noticed through its hang-up; one that reads nothing is dropped.
    if (st != OK && st != DEAD_OBJECT) {
        ALOGW("control message to %s failed: %d; dropping the peer", peer->key.c_str(), st);
        dropConnection(c);
    }
}

// ---------------------------------------------------------------- objects

sp<Object> Runtime::contextObject() {
    if (ensureStarted() != OK) return nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The manager gets its own local object here, not a proxy to itself.
        if (contextManager_) return exports_.lookup(kContextObjectId);
    }
    // This reference did not come in a message, so it is not counted as a receipt and nothing is
    // released for it later.
    sp<Object> manager = proxyFor(kContextManagerKey, kContextObjectId, false);
    // proxyFor() returns a proxy even when connecting failed, so the peer's state has to be asked
    // for.
    if (manager == nullptr || !manager->isAlive()) return nullptr;
    return manager;
}

status_t Runtime::becomeContextManager(const sp<LocalObject>& registry) {
    if (registry == nullptr) return BAD_VALUE;
    std::lock_guard<std::mutex> lock(mutex_);
    // The key is part of the listening path and of every greeting, so it cannot change once the
    // runtime has started.
    if (started_) return INVALID_OPERATION;
    if (mkdir(directory_.c_str(), 0700) == 0) {
        // mkdir() applies the umask; this sets the exact mode.
        chmod(directory_.c_str(), 0700);
    } else if (errno != EEXIST) {
        ALOGE("cannot create %s: %s", directory_.c_str(), strerror(errno));
        return -errno;
    }
    struct stat st;
    // Stricter than directoryIsSafe(): root is no other possible owner, and group and others may
    // not even read.
    if (stat(directory_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
        (st.st_mode & 077) != 0) {
        ALOGE("socket directory %s must be a directory owned by this user, mode 0700",
              directory_.c_str());
        return PERMISSION_DENIED;
    }
    std::string path = directory_ + "/" + kContextManagerKey;
    // A connection that succeeds proves that a manager is listening. If it fails, whatever is left
    // at the path is removed below to make room for the new socket.
    int live = connectTo(path);
    if (live >= 0) {
        close(live);
        ALOGE("another service manager is serving %s", directory_.c_str());
        return android::ALREADY_EXISTS;
    }
    unlink(path.c_str());
    key_ = kContextManagerKey;
    contextManager_ = true;
    status_t result = startLocked();
    if (result != OK) return result;
    exports_.pinContextObject(registry);
    return OK;
}

sp<Object> Runtime::proxyFor(const std::string& key, uint64_t id, bool receipt) {
    std::shared_ptr<Peer> peer = peerFor(key);
    sp<Proxy> stale;  // released after the lock
    sp<Proxy> proxy;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // One proxy stands for each key and id, held weakly. The slot is empty for a new pair, and
        // promotion also fails while the last proxy is being destroyed; both lead to a new one.
        wp<Proxy>& slot = proxies_[{key, id}];
        proxy = slot.promote();
        if (proxy != nullptr && proxy->peer() != peer) {  // restarted manager
            // Releasing the last reference under the lock would run proxyDestroyed(), which locks
            // mutex_ again.
            stale = proxy;
            proxy.clear();
        }
        if (proxy == nullptr) {
            proxy = new Proxy(this, peer, id);
            slot = proxy;
        }
        if (receipt) proxy->addReceipt();
    }
    // Called after the block because it may lock mutex_. A failure is not reported here; isAlive()
    // shows it if the peer turned out dead.
    ensureControl(peer);
    return proxy;
}

void Runtime::proxyDestroyed(Proxy* proxy) {
    if (abandoned()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = proxies_.find({proxy->peer()->key, proxy->id()});
        // proxyFor() may have put a newer proxy into the slot already, and that entry must stay.
        // The pointer is only compared, as the dying proxy cannot be promoted.
        if (it != proxies_.end() && it->second.unsafe_get() == proxy) proxies_.erase(it);
    }
    int64_t receipts = proxy->receipts();
    if (receipts > 0 && !proxy->peer()->dead.load()) {
        // All receipts go back in one message: after three references received, the code is 3 and
        // the owner counts down by 3.
        sendControl(proxy->peer(), FrameKind::kRelease, proxy->id(),
                    static_cast<uint32_t>(receipts), {});
    }
}

// Lists in `exported` every id counted for the receiver, also when it fails halfway. The caller
// must pass that list to undoExports() if this or the send fails.
status_t Runtime::encodeObjects(const std::vector<sp<Object>>& objects,
                                const std::shared_ptr<Peer>& to, std::vector<uint8_t>* table,
                                std::vector<uint64_t>* exported) {
    for (const sp<Object>& object : objects) {
        if (object == nullptr) {
            // An entry with an empty key stands for null, and decodeMessage() turns it back into
            // null.
            appendObjectEntry(WireObject{}, table);
            continue;
        }
        if (LocalObject* local = object->localObject()) {
            // Watch the receiver, so that its death drops its references.
            if (!ensureControl(to)) return DEAD_OBJECT;
            uint64_t id = exports_.exportTo(sp<LocalObject>(local), to->key);
            exported->push_back(id);
            appendObjectEntry(WireObject{id, key_}, table);
            continue;
        }
        auto* proxy = dynamic_cast<Proxy*>(object.get());
        // Only proxies of this very runtime can be named on the wire. One made before a fork
        // belongs to the parent's runtime and is refused in the child.
        if (proxy == nullptr || proxy->runtime() != this) return BAD_TYPE;
        const std::string& owner = proxy->peer()->key;
        // A reference that returns to its owner needs no announcement, since the owner resolves it
        // to its own object.
        if (owner != to->key) {
            // Announce the new holder to the owner before the reference leaves.
            sendControl(proxy->peer(), FrameKind::kTransfer, proxy->id(), 0, to->key);
        }
        appendObjectEntry(WireObject{proxy->id(), owner}, table);
    }
    return OK;
}

void Runtime::undoExports(const std::vector<uint64_t>& exported, const std::string& to) {
    std::vector<sp<LocalObject>> drop;
    // An object sent twice in one message is listed twice and counted down twice.
    for (uint64_t id : exported) exports_.adjust(id, to, -1, &drop);
}

status_t Runtime::decodeMessage(ReceivedMessage& in, Message* out) {
    const FrameHeader& h = in.header;
    std::vector<WireObject> wire;
    if (decodeObjectTable(in.body.data() + h.dataSize, h.objectTableSize, h.objectCount, &wire) !=
        OK) {
        return BAD_VALUE;
    }
    {
        // Each process not known yet costs a peer entry and a connect: a
        // message may name only a few.
        std::set<std::string> unknown;
        std::lock_guard<std::mutex> lock(mutex_);
        for (const WireObject& w : wire) {
            // The set counts a key once however many entries name it, so three entries for one new
            // process cost one place of the 16.
            if (!w.key.empty() && w.key != key_ && peers_.count(w.key) == 0) unknown.insert(w.key);
        }
        if (unknown.size() > kMaxNewPeersPerMessage) return BAD_VALUE;
    }
    out->objects.clear();
    out->objects.reserve(wire.size());
    for (const WireObject& w : wire) {
        if (w.key.empty()) {
            out->objects.push_back(nullptr);
        } else if (w.key == key_) {
            sp<LocalObject> local = exports_.lookup(w.id);
            // An id without an exported object makes the whole message invalid instead of yielding
            // null.
            if (local == nullptr) return BAD_VALUE;
            out->objects.push_back(local);
        } else {
            // Every entry counts as one receipt, which the proxy gives back when it is destroyed.
            out->objects.push_back(proxyFor(w.key, w.id, true));
        }
    }
    // The object table follows the payload in the same buffer. Cutting it off leaves the payload,
    // which is then moved out without a copy, so the table must have been read before.
    in.body.resize(h.dataSize);
    out->data = std::move(in.body);
    out->fds = std::move(in.fds);
    return OK;
}

// ---------------------------------------------------------------- calls

status_t Runtime::transact(Proxy& proxy, uint32_t code, Message& data, Message* reply,
                           uint32_t flags) {
    if (abandoned()) return DEAD_OBJECT;
    const std::shared_ptr<Peer>& peer = proxy.peer();
    if (peer->dead.load()) return DEAD_OBJECT;
    const bool oneway = (flags & kFlagOneway) != 0;
    // A two-way call needs a reply to fill. Unknown flags and oversized messages are refused
    // before a lane is taken.
    if ((flags & ~kCallFlags) != 0 || (!oneway && reply == nullptr) || !withinLimits(data)) {
        return BAD_VALUE;
    }
    status_t st = ensureStarted();
    if (st != OK) return st;

    ThreadState& ts = ThreadState::current();
    // A call back into a process whose call this thread is serving goes over
    // that call's lane, to the thread waiting there.
    int fd = oneway ? -1 : ts.incomingLane(peer->key);
    std::shared_ptr<Lane> lane;
    if (fd < 0) {
        lane = ts.acquireLane(peer);
        if (lane == nullptr) {
            std::shared_ptr<Connection> c = openConnection(peer->key, ConnectionRole::kLane, &st);
            if (c == nullptr) {
                // A failed connect alone does not prove the peer dead; the state of the control
                // connection decides.
                if (controlHungUp(peer)) peerDied(peer->key);
                return st;
            }
            // The thread's lane takes over the descriptor. It is unregistered first, because
            // release() leaves the Connection empty and its destructor then skips that step.
            unregisterTransportFd(c->fd.get());
            lane = ts.addLane(peer, unique_fd(c->fd.release()));
        }
        fd = lane->fd.get();
    }
    // The lane is given back when the call ends, closed when it failed.
    bool laneOk = false;
    // Its destructor runs on every return below and reads laneOk by reference, so the value at
    // that moment counts. For a nested call `lane` is null and nothing is given back, as the lane
    // belongs to the outer call.
    struct LaneUse {
        ThreadState& ts;
        const std::shared_ptr<Lane>& lane;
        const bool& ok;
        ~LaneUse() {
            if (lane != nullptr) ts.releaseLane(lane, ok);
        }
    } laneUse{ts, lane, laneOk};

    std::vector<uint8_t> table;
    std::vector<uint64_t> exported;
    st = encodeObjects(data.objects, peer, &table, &exported);
    if (st != OK) {
        undoExports(exported, peer->key);
        return st;
    }
    FrameHeader h = messageHeader(FrameKind::kTransaction, data, table.size());
    h.code = code;
    h.flags = flags;
    h.target = proxy.id();
    st = sendMessage(fd, h, data.data.data(), data.data.size(), table, data.fds);
    if (st != OK) {
        undoExports(exported, peer->key);
        if (controlHungUp(peer)) peerDied(peer->key);
        return st;
    }
    if (oneway) {
        // No reply will follow, so the lane is free again as soon as the message is out.
        laneOk = true;
        return OK;
    }

    status_t replyStatus = OK;
    st = waitForReply(fd, peer->key, reply, &replyStatus);
    if (st != OK) {
        // On a lane shared with the outer call a late reply could be taken for the answer to
        // something else, so the lane is shut down. A lane of this call's own is closed by
        // laneUse.
        if (lane == nullptr) ::shutdown(fd, SHUT_RDWR);
        if (st == DEAD_OBJECT && controlHungUp(peer)) peerDied(peer->key);
        return st;
    }
    laneOk = true;
    // The transport has succeeded at this point; this is the status that the other side sent with
    // its reply.
    return replyStatus;
}

status_t Runtime::waitForReply(int fd, const std::string& peerKey, Message* reply,
                               status_t* replyStatus) {
    // Fixed once for the whole wait. Nested calls use it up as well: one that takes 20 s leaves 40
    // s for the reply.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kCallTimeoutMs);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) return TIMED_OUT;
        ReceivedMessage in;
        status_t st = receiveMessage(fd, static_cast<int>(left), &in);
        if (st != OK) return st;
        if (in.header.kind == FrameKind::kReply) {
            *replyStatus = in.header.status;
            reply->clear();
            return decodeMessage(in, reply);
        }
        if (in.header.kind != FrameKind::kTransaction) return BAD_VALUE;
        // A nested call from the callee: served here, on the waiting thread.
        st = serveTransaction(nullptr, fd, peerKey, in, false);
        if (st != OK) return st;
    }
}

// ---------------------------------------------------------------- serving

void Runtime::handleListen() {
    // Accepts until accept4() fails. Errors other than a shortage just end the loop, and epoll
    // reports again whatever still waits.
    for (;;) {
        int fd = accept4(listenFd_.get(), nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            int error = errno;
            if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) {
                pauseListening(error);
            }
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // One accepted connection ends the back-off, so the next shortage starts again at the
            // shortest pause.
            if (listenBackoffMs_ != 0) {
                ALOGI("accepting connections again");
                listenBackoffMs_ = 0;
            }
        }
        configureSocket(fd);
        auto c = std::make_shared<Connection>();
        c->fd.reset(fd);
        registerTransportFd(fd);
        c->inDeadline.store(nowMs() + kFragmentTimeoutMs);  // to greet
        addToEpoll(c);
    }
}

void Runtime::pauseListening(int error) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (listenPaused_.load() || !listenFd_.ok()) return;
    // The listener stays level-triggered in the shared set: left there it
    // would wake every pool thread for as long as the limit holds.
    epoll_ctl(epollFd_.get(), EPOLL_CTL_DEL, listenFd_.get(), nullptr);
    if (listenBackoffMs_ == 0) {
        ALOGW("cannot accept connections (%s); pausing while serving the others", strerror(error));
        listenBackoffMs_ = kAcceptBackoffFirstMs;
    } else {
        // Shortages in a row pause for 100, 200, 400, 800 and then 1000 ms each time.
        listenBackoffMs_ = std::min(listenBackoffMs_ * 2, kAcceptBackoffMaxMs);
    }
    listenRetryAtMs_ = nowMs() + listenBackoffMs_;
    listenPaused_.store(true);
}

void Runtime::resumeListening() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Checked again under the lock, because several threads may have seen the back-off end and the
    // first has already put the listener back.
    if (!listenPaused_.load() || !listenFd_.ok()) return;
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = kListenTag;
    epoll_ctl(epollFd_.get(), EPOLL_CTL_ADD, listenFd_.get(), &ev);
    listenPaused_.store(false);
}

void Runtime::warnMalformed(const char* what, const std::string& peerKey) {
    uint64_t suppressed = 0;
    // One throttle serves all peers, so the number left out may include warnings about others.
    if (!malformedWarnings_.admit(&suppressed)) return;
    if (suppressed > 0) {
        ALOGW("%s from %s (and %llu more such warnings left out)", what,
              peerKey.empty() ? "unknown peer" : peerKey.c_str(),
              static_cast<unsigned long long>(suppressed));
    } else {
        ALOGW("%s from %s", what, peerKey.empty() ? "unknown peer" : peerKey.c_str());
    }
}

// Runs with the connection disarmed, so this thread alone reads into c->in. Every path has to end
// in arming or closing it; otherwise no further event would come.
void Runtime::handleEvent(const std::shared_ptr<Connection>& c, uint32_t events) {
    bool queued;
    {
        std::lock_guard<std::mutex> lock(c->mutex);
        queued = !c->out.empty();
    }
    if (queued && flushQueue(c) != OK) {
        dropConnection(c);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(c->mutex);
        queued = !c->out.empty();
    }
    if (queued) {
        // Still full: a hang-up ends it, else wait until it is writable.
        if ((events & (EPOLLHUP | EPOLLERR)) != 0) {
            dropConnection(c);
        } else {
            rearm(c);
        }
        return;
    }
    status_t st = receiveAvailable(c->fd.get(), &c->in);
    if (st == android::WOULD_BLOCK) {
        // Part of a message came: the rest has until the deadline.
        if (c->in.started && c->inDeadline.load() == 0) {
            c->inDeadline.store(nowMs() + kFragmentTimeoutMs);
        }
        rearm(c);
        return;
    }
    if (st != OK) {
        if (st == BAD_VALUE) warnMalformed("refusing a malformed frame", c->peerKey);
        dropConnection(c);
        return;
    }
    ReceivedMessage in = std::move(c->in.message);
    // Emptied before the message is handled: a one-way call re-arms the connection while it still
    // runs, and another thread may then read the next message into c->in.
    c->in = PartialMessage{};
    // Before the greeting is accepted its deadline stays in force; handleHello() clears it.
    if (c->helloSeen) c->inDeadline.store(0);
    handleMessage(c, in);
}

void Runtime::handleMessage(const std::shared_ptr<Connection>& c, ReceivedMessage& in) {
    status_t st = OK;
    if (!c->helloSeen) {
        handleHello(c, in);
        return;
    }
    const FrameKind kind = in.header.kind;
    // Accepted lanes take calls and accepted control connections take reference counts. Whatever
    // arrives on a connection opened from this side falls through and drops it.
    if (!c->outgoing && c->role == ConnectionRole::kLane && kind == FrameKind::kTransaction) {
        serveTransaction(c, c->fd.get(), c->peerKey, in, true);
        return;
    }
    if (!c->outgoing && c->role == ConnectionRole::kControl &&
        (kind == FrameKind::kRelease || kind == FrameKind::kTransfer)) {
        std::vector<sp<LocalObject>> drop;
        if (kind == FrameKind::kRelease) {
            // Widened before the sign changes: a code of 3 becomes -3, where negating the unsigned
            // value would wrap around.
            exports_.adjust(in.header.target, c->peerKey, -int64_t{in.header.code}, &drop);
        } else {
            std::string holder(reinterpret_cast<const char*>(in.body.data()), in.header.dataSize);
            if (!isValidKey(holder) || holder == key_) {
                st = BAD_VALUE;
            } else {
                // The named holder gets a count of its own. The control connection opened next
                // lets this process notice that holder's death and drop the count.
                exports_.adjust(in.header.target, holder, 1, &drop);
                ensureControl(peerFor(holder));
            }
        }
        if (st == OK) {
            rearm(c);
            return;
        }
    }
    warnMalformed("refusing a malformed or unexpected frame", c->peerKey);
    dropConnection(c);
}

void Runtime::handleHello(const std::shared_ptr<Connection>& c, ReceivedMessage& in) {
    std::string key(reinterpret_cast<const char*>(in.body.data()), in.header.dataSize);
    bool ok = in.header.kind == FrameKind::kHello && isValidKey(key) && key != key_;
    if (ok) {
        pid_t expected = pidOfKey(key);
        // This key takes its pid from the control connection to the manager instead, so that
        // connection has to exist first. manager->mutex is taken while mutex_ is free, as the lock
        // order demands.
        if (key == kContextManagerKey) {
            std::shared_ptr<Peer> manager = peerFor(key);
            if (ensureControl(manager)) {
                std::lock_guard<std::mutex> lock(manager->mutex);
                expected = manager->pid;
            }
        }
        // The credentials that came with the message must match the pid in the key: p1234-... is
        // accepted only from process 1234.
        ok = expected != 0 && in.credentials.pid == expected;
    }
    if (!ok) {
        warnMalformed("refusing a connection with a bad greeting", std::string());
        closeConnection(c);
        return;
    }
    {
        // peerDied() looks at every connection's peer.
        std::lock_guard<std::mutex> lock(mutex_);
        size_t held = 0;
        for (auto& [serial, other] : connections_) {
            // This connection is not greeted yet and does not count itself, so 256 are admitted
            // and the next is refused. Counting and marking under one lock keeps two greetings
            // from taking the same last place.
            if (!other->outgoing && other->helloSeen && other->peerKey == key) ++held;
        }
        ok = held < kMaxConnectionsPerPeer;
        if (ok) {
            c->peerKey = key;
            c->role = static_cast<ConnectionRole>(in.header.code);
            c->helloSeen = true;
        }
    }
    if (!ok) {
        warnMalformed("refusing a connection past the limit per peer", key);
        closeConnection(c);
        return;
    }
    c->inDeadline.store(0);
    rearm(c);
}

// `c` is null for a nested call, which came over a lane that the waiting thread reads itself:
// there is nothing to arm, and a failure is left to the caller.
status_t Runtime::serveTransaction(const std::shared_ptr<Connection>& c, int fd,
                                   const std::string& peerKey, ReceivedMessage& in, bool fromPool) {
    const FrameHeader h = in.header;
    const ucred credentials = in.credentials;
    Message data;
    if (decodeMessage(in, &data) != OK) {
        warnMalformed("refusing a malformed transaction", peerKey);
        if (c != nullptr) closeConnection(c);
        return BAD_VALUE;
    }
    sp<LocalObject> target = exports_.lookup(h.target);
    if ((h.flags & kFlagOneway) != 0) {
        bool run = false;
        if (target != nullptr) {
            run = exports_.enqueueOneway(
                h.target, OnewayCall{target, h.code, h.flags, std::move(data), credentials});
        }
        // Re-armed only after queueing, so later calls queue behind this one.
        if (fromPool) rearm(c);
        target.clear();
        // One thread runs the queue of an object and the others only add to it, so they are free
        // for further events.
        if (run) runOneway(h.target);
        return OK;
    }

    // A caller that hung up while its call waited is not served.
    if (fromPool && hungUp(fd)) {
        closeConnection(c);
        return DEAD_OBJECT;
    }
    Message reply;
    // Sent as the status if no object has the id, so the caller gets an answer instead of a
    // timeout.
    status_t result = DEAD_OBJECT;
    if (target != nullptr) {
        ThreadState& ts = ThreadState::current();
        // Lets transact() find this lane through incomingLane() if the object calls back into the
        // caller while it runs.
        ts.push(IncomingCall{fd, peerKey, credentials});
        result = target->transact(h.code, data, &reply, h.flags);
        ts.pop();
    }
    // The arguments are let go before the reply leaves, so they no longer hang on this thread when
    // the caller goes on.
    target.clear();
    data.clear();

    std::shared_ptr<Peer> peer = peerFor(peerKey);
    std::vector<uint8_t> table;
    std::vector<uint64_t> exported;
    if (!withinLimits(reply)) {
        result = BAD_VALUE;
        reply.clear();
    }
    status_t st = encodeObjects(reply.objects, peer, &table, &exported);
    // Objects that cannot be sent turn the reply into an empty one with the error as its status,
    // and the counts made so far are taken back.
    if (st != OK) {
        undoExports(exported, peerKey);
        exported.clear();
        table.clear();
        reply.clear();
        result = st;
    }
    FrameHeader rh = messageHeader(FrameKind::kReply, reply, table.size());
    rh.status = result;
    if (c != nullptr) {
        // Served from the pool: the reply must not wait on the caller.
        OutgoingMessage m;
        m.header = rh;
        m.data = std::move(reply.data);
        m.objectTable = std::move(table);
        m.fds = std::move(reply.fds);
        st = queueSend(c, std::move(m));
    } else {
        // The caller waits on this lane for the answer, so a blocking send is acceptable here.
        st = sendMessage(fd, rh, reply.data.data(), reply.data.size(), table, reply.fds);
    }
    if (st != OK) {
        undoExports(exported, peerKey);
        if (c != nullptr) {
            // The hang-up tells the waiting caller at once that no reply will come.
            closeConnection(c);
        } else {
            ::shutdown(fd, SHUT_RDWR);
        }
        return st;
    }
    // Armed only now, so calls on one lane are served one after another. If the reply is still
    // queued, this arms for writing.
    if (fromPool) rearm(c);
    return OK;
}

void Runtime::runOneway(uint64_t id) {
    ThreadState& ts = ThreadState::current();
    OnewayCall call;
    while (exports_.nextOneway(id, &call)) {
        // No reply is owed, so there is no lane to offer: with -1 and an empty key, calls made by
        // the object use lanes of their own.
        ts.push(IncomingCall{-1, std::string(), call.credentials});
        call.target->transact(call.code, call.data, nullptr, call.flags);
        ts.pop();
        // Releases the target and the arguments before the next call is asked for, instead of
        // holding them until it overwrites them.
        call = OnewayCall{};
    }
}

}  // namespace transport::detail
