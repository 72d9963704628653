#pragma once

// The per-process transport runtime behind ProcessState.
//
// Connections. Every process listens on "<dir>/<key>" (its key is
// "p<pid>-<random>"; the service manager's is "servicemanager"). Between two
// processes there are:
//  - control connections: each side opens one to the other as soon as it
//    exports an object to, or holds a reference from, that peer. They carry
//    RELEASE and TRANSFER and stay open for the life of the process, so their
//    hang-up is the peer's death.
//  - lanes: each thread that calls into a peer opens its own lane to it and
//    waits for its reply on that lane. The callee serves the call on a pool
//    thread that owns the lane until it replied; calls it makes back into the
//    caller's process while doing so go back over the same lane and are
//    served by the caller's waiting thread (so a pool of one never
//    deadlocks on a callback).
// Calls go straight from caller to callee; the service manager only hands out
// references.
//
// Pool threads wait in one epoll set over the listening socket, every
// accepted connection and the outgoing control connections (one-shot, so one
// thread owns a connection while it handles a message from it).
//
// No pool thread waits on one peer's socket: a message is read as far as it
// has arrived and finished when the rest comes; replies and control messages
// are sent without waiting and queue on their connection while the peer's
// socket is full. A sweep drops connections that do not greet, complete a
// message or drain their queue in time (Limits.h). When accept() runs out of
// descriptors the listener pauses with a back-off instead of spinning.

#include <android-base/unique_fd.h>
#include <stdint.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <transport/Message.h>
#include <transport/Object.h>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Exports.h"
#include "Frame.h"
#include "Limits.h"
#include "LogThrottle.h"
#include "SocketIo.h"

namespace transport::detail {

class Proxy;
struct Lane;

inline constexpr const char* kContextManagerKey = "servicemanager";

struct Connection {
    Connection();
    ~Connection();
    const uint64_t generation;  // fork generation it was made in
    uint64_t serial = 0;
    android::base::unique_fd fd;
    // Set before the connection is shared (outgoing) or, for accepted ones,
    // once by the thread that handles the greeting, under Runtime::mutex_.
    bool outgoing = false;  // opened by this process
    bool helloSeen = false;
    ConnectionRole role = ConnectionRole::kLane;
    std::string peerKey;
    std::atomic<bool> closed{false};
    // The message being received; touched only by the thread that handles
    // the connection's event.
    PartialMessage in;
    // Steady-clock deadlines in ms for the sweep, 0 for none: greeting and
    // completing a started message; draining the send queue.
    std::atomic<int64_t> inDeadline{0};
    std::atomic<int64_t> outDeadline{0};

    std::mutex mutex;  // guards what follows
    // Arming: each arm gets a new tag, so an event of an earlier arm that
    // raced with a re-arm is recognised and left to the newer one.
    uint32_t armTag = 0;
    bool armed = false;
    std::deque<OutgoingMessage> out;  // control connections have many senders
};

struct Peer {
    explicit Peer(std::string k) : key(std::move(k)) {}
    const std::string key;
    std::atomic<bool> dead{false};
    std::mutex mutex;  // guards what follows
    std::shared_ptr<Connection> controlOut;
    pid_t pid = 0;                           // learnt from the control connection
    std::vector<std::weak_ptr<Lane>> lanes;  // this process's lanes to the peer
};

class Runtime {
  public:
    Runtime();
    ~Runtime() = delete;  // lives for the whole process

    // Pool.
    void setMaxThreads(size_t maxThreads, bool callerWillJoin);
    void startThreadPool();
    void joinThreadPool();
    void shutdown();
    // Polled mode: the descriptor is the pool's epoll set, readable while an
    // event waits; handlePolledCommands() serves every waiting event on the
    // calling thread without blocking.
    status_t setupPolling(int* fd);
    status_t handlePolledCommands();

    sp<Object> contextObject();
    status_t becomeContextManager(const sp<LocalObject>& registry);

    // Calls from Proxy.
    status_t transact(Proxy& proxy, uint32_t code, Message& data, Message* reply, uint32_t flags);
    void proxyDestroyed(Proxy* proxy);

    // Forget everything inherited through fork() (child side; the old runtime
    // is abandoned, its descriptors closed).
    void abandonAfterFork();
    bool abandoned() const { return abandoned_.load(std::memory_order_acquire); }

    const std::string& directory() const { return directory_; }
    Exports& exports() { return exports_; }

  private:
    status_t ensureStarted();
    status_t startLocked();
    std::shared_ptr<Peer> peerFor(const std::string& key);
    // Opens the control connection to `peer` if there is none. False when the
    // peer is dead.
    bool ensureControl(const std::shared_ptr<Peer>& peer);
    std::shared_ptr<Connection> openConnection(const std::string& key, ConnectionRole role,
                                               status_t* error);
    void addToEpoll(const std::shared_ptr<Connection>& connection);
    void rearm(const std::shared_ptr<Connection>& connection);
    void armLocked(Connection& connection, int op);
    void closeConnection(const std::shared_ptr<Connection>& connection);
    // Closes `connection`; a control connection's loss is its peer's death.
    void dropConnection(const std::shared_ptr<Connection>& connection);
    void peerDied(const std::string& key);
    bool controlHungUp(const std::shared_ptr<Peer>& peer);
    // Sends `message` on an epoll connection without waiting, queueing what
    // does not fit. An error means the connection must be dropped.
    status_t queueSend(const std::shared_ptr<Connection>& connection, OutgoingMessage&& message);
    // Sends what is queued; OK (also when some is left), or an error.
    status_t flushQueue(const std::shared_ptr<Connection>& connection);
    // Drops connections past their deadlines.
    void sweep();

    // Objects on the wire.
    status_t encodeObjects(const std::vector<sp<Object>>& objects, const std::shared_ptr<Peer>& to,
                           std::vector<uint8_t>* table, std::vector<uint64_t>* exported);
    void undoExports(const std::vector<uint64_t>& exported, const std::string& to);
    status_t decodeMessage(ReceivedMessage& in, Message* out);
    sp<Object> proxyFor(const std::string& key, uint64_t id, bool receipt);
    void sendControl(const std::shared_ptr<Peer>& peer, FrameKind kind, uint64_t target,
                     uint32_t code, const std::string& data);

    // Serving.
    void serveLoop();
    // Periodic work of the serving threads (the stall sweep).
    void maintain();
    void handleEpollEvent(const epoll_event& ev);
    int waitTimeoutMs();
    void handleListen();
    void pauseListening(int error);
    void resumeListening();
    void handleEvent(const std::shared_ptr<Connection>& connection, uint32_t events);
    void handleMessage(const std::shared_ptr<Connection>& connection, ReceivedMessage& in);
    void warnMalformed(const char* what, const std::string& peerKey);
    void handleHello(const std::shared_ptr<Connection>& connection, ReceivedMessage& in);
    // Serves one TRANSACTION that arrived on `connection`. `fromPool`: the
    // connection is re-armed once it may be read by others again.
    // OK, BAD_VALUE for a malformed call, or the error of sending the reply;
    // the lane is unusable after a failure.
    status_t serveTransaction(const std::shared_ptr<Connection>& connection, int fd,
                              const std::string& peerKey, ReceivedMessage& in, bool fromPool);
    void runOneway(uint64_t id);
    // Transport status; the callee's status goes to `replyStatus`.
    status_t waitForReply(int fd, const std::string& peerKey, Message* reply,
                          status_t* replyStatus);
    void releaseAll();

    std::mutex mutex_;  // guards everything below that is not atomic
    std::string directory_;
    std::string key_;
    bool started_ = false;
    bool contextManager_ = false;
    android::base::unique_fd epollFd_;
    android::base::unique_fd wakeFd_;
    std::atomic<int> wakeFdRaw_{-1};  // for shutdown() from a signal handler
    android::base::unique_fd listenFd_;
    std::string listenPath_;
    uint64_t nextSerial_ = 16;
    std::map<uint64_t, std::shared_ptr<Connection>> connections_;
    std::map<std::string, std::shared_ptr<Peer>> peers_;
    std::map<std::pair<std::string, uint64_t>, wp<Proxy>> proxies_;
    Exports exports_;

    size_t maxThreads_ = 1;
    bool callerWillJoin_ = false;
    bool poolStarted_ = false;
    std::vector<std::thread> poolThreads_;
    int joinedThreads_ = 0;
    std::atomic<bool> shutdown_{false};
    std::atomic<bool> abandoned_{false};

    // Listener back-off (guarded by mutex_; the flag is read without it).
    std::atomic<bool> listenPaused_{false};
    int64_t listenRetryAtMs_ = 0;
    int listenBackoffMs_ = 0;  // 0: no episode
    std::atomic<int64_t> nextSweepMs_{0};
    LogThrottle malformedWarnings_;
};

}  // namespace transport::detail
