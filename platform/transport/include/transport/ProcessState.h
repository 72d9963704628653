#pragma once

// Per-process transport state: the thread pool that serves incoming calls,
// the connections to other processes and the way to the service manager.

#include <stddef.h>
#include <transport/Object.h>

#include <atomic>
#include <string>

namespace transport {

namespace detail {
class Runtime;
void resetRuntimeAfterFork();
}  // namespace detail

// Directory of the sockets: env "WV_SERVICE_DIR", else this default.
inline constexpr const char* kDefaultSocketDirectory = "/run/wv-binder";
inline constexpr const char* kSocketDirectoryEnv = "WV_SERVICE_DIR";

class ProcessState {
  public:
    // The one instance of this process (created on first use, never destroyed).
    static ProcessState* self();

    // The pool serves incoming calls with `maxThreads` threads in total.
    // startThreadPool() starts them, less one when `callerWillJoin` (that one
    // thread calls joinThreadPool()). Default: 1 thread, caller does not join.
    // Takes effect at the next startThreadPool().
    void setMaxThreads(size_t maxThreads, bool callerWillJoin = false);
    // Starts the pool threads (once; later calls do nothing).
    void startThreadPool();
    // The calling thread serves incoming calls until shutdown(). When it
    // returns, the process has released its references to remote and local
    // objects (so their destructors have run) and its connections are closed.
    void joinThreadPool();
    // Ends the pool. Async-signal-safe; callable from any thread.
    void shutdown();

    // Polled mode, for a thread that serves incoming calls from its own
    // event loop instead of a pool: *fd becomes a descriptor that is readable
    // exactly while something waits for this process (a call, a oneway call,
    // a reference message, a peer's hang-up). handlePolledCommands() serves
    // all of it on the calling thread without blocking, death notices
    // included. Starts no threads; the descriptor stays owned by the process.
    status_t setupPolling(int* fd);
    status_t handlePolledCommands();

    // The directory of the service sockets (read once).
    static std::string socketDirectory();

    // The service manager's registry object, or null when it cannot be
    // reached. Calls on it go to the service manager program.
    sp<Object> getContextObject();

    // For the service manager program: publishes `registry` as the context
    // object of every process sharing the socket directory. Creates the
    // directory owner-only if needed. Fails when another manager is live.
    status_t becomeContextManager(const sp<LocalObject>& registry);

    detail::Runtime& runtime() { return *runtime_.load(std::memory_order_acquire); }

  private:
    friend void detail::resetRuntimeAfterFork();
    ProcessState();
    ~ProcessState() = delete;
    std::atomic<detail::Runtime*> runtime_;
};

}  // namespace transport
