// The client side of the modem messaging transport (<jxm/frame.h>): one
// connected socket per client, a reader thread that hands responses to the
// waiting senders, runs the indication callback, and on hang-up fails every
// pending request before it runs the error callback once.

#include <errno.h>
#include <poll.h>
#include <pthread.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "jxm/clock.h"
#include "jxm/codec.h"
#include "jxm/frame.h"
#include "jxm/jxm_client.h"

namespace {

// A null pointer selects the steady clock. The object stays the caller's, and a sender that has
// loaded the pointer goes on reading it until its request ends, so the clock must outlive such
// requests.
std::atomic<jxm::Clock*> g_clock{nullptr};

// A request waiting for its answer. The reader fills `body` and `failed`,
// then sets `done` last; after that it no longer touches the request.
struct Pending {
    // The release store on this flag pairs with the sender's acquire load, which makes the writes
    // to `failed` and `body` visible once it reads true.
    std::atomic<bool> done{false};
    bool failed = false;
    std::vector<uint8_t> body;
};


}  // namespace

// A handle comes in two forms. A notifier carries just the service tables, while a client also
// owns a socket and the reader thread that serves it.
struct jxm_client_struct {
    jxm_idl_service_object_type service = nullptr;
    bool notifier = false;
    // Stays -1 for a notifier; jxm_client_release uses this to tell whether there is a reader to
    // stop.
    int fd = -1;
    // Both indication fields are set before the reader starts and not changed afterwards, so the
    // reader uses them without the lock.
    jxm_client_ind_cb ind_cb = nullptr;
    void* ind_cb_data = nullptr;
    std::thread reader;

    // Guards the error callback and its data, `hung_up`, `released`, `next_txn` and `pending`.
    std::mutex lock;
    // Shared by the waiting senders and by a reader waiting for an error callback. Notifications
    // therefore go to all waiters, and each one tests its own condition.
    std::condition_variable changed;
    jxm_client_error_cb err_cb = nullptr;
    void* err_cb_data = nullptr;
    bool hung_up = false;
    bool released = false;
    uint16_t next_txn = 1;
    // Transaction id to waiting request. The pointers lead to objects on the senders' stacks, so
    // an entry must be gone before its sender returns.
    std::map<uint16_t, Pending*> pending;
};

namespace {

// Handles that are live; a call with any other aborts.
std::mutex g_handles_lock;
std::set<jxm_client_type> g_handles;

// Looks up the pointer value without dereferencing it, so a handle that was already freed can be
// tested too.
void CheckLive(jxm_client_type handle) {
    std::lock_guard<std::mutex> guard(g_handles_lock);
    if (g_handles.count(handle) == 0) abort();
}

// The caller must hold `client->lock`. `failed` is written before `done`, because a sender that
// sees `done` reads `failed` next.
void FailPending(jxm_client_type client) {
    for (auto& [txn, request] : client->pending) {
        request->failed = true;
        request->done.store(true, std::memory_order_release);
    }
    client->pending.clear();
    client->changed.notify_all();
}

// Returns a connected descriptor that the caller must close, or -1 on any failure.
int Connect(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its terminating zero as well, so a path exactly as long as
    // `sun_path` is refused rather than cut.
    if (path.size() >= sizeof address.sun_path) return -1;
    memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Probes with a real connection that is closed at once: a socket file left behind without a
// listener does not count as available. The service sees a short connection that carries no
// message.
bool ServiceAvailable(uint32_t service_id) {
    int fd = Connect(jxm::SocketPath(service_id));
    if (fd < 0) return false;
    close(fd);
    return true;
}

// Runs in three stages: it dispatches packets until the socket ends, fails whatever is still
// pending, then waits until there is an error callback to run or the handle is released.
void ReaderLoop(jxm_client_type client) {
    pthread_setname_np(pthread_self(), "jxm_client_rx");
    // Holds the largest frame the header can describe, 8 + 65535 bytes, so one recv takes a whole
    // packet. The buffer is reused for the next packet.
    std::vector<uint8_t> packet(jxm::kMaxFrameSize);
    for (;;) {
        ssize_t n = recv(client->fd, packet.data(), packet.size(), 0);
        if (n < 0 && errno == EINTR) continue;
        // Zero is the service closing the connection or the shutdown in jxm_client_release; both
        // leave by the same way as a read error.
        if (n <= 0) break;
        jxm::FrameHeader header;
        // A malformed packet is dropped alone. Packet boundaries are kept by the socket, so the
        // next recv starts at a fresh header.
        if (!jxm::ParseFrame(packet.data(), static_cast<size_t>(n), &header)) continue;
        const uint8_t* body = packet.data() + jxm::kFrameHeaderSize;
        if (header.kind == JXM_IDL_RESPONSE) {
            std::lock_guard<std::mutex> guard(client->lock);
            auto it = client->pending.find(header.txn);
            if (it == client->pending.end()) continue;  // late or unknown
            Pending* request = it->second;
            // The entry leaves the map before `done` is set, since the sender may return and end
            // the request's lifetime after that.
            client->pending.erase(it);
            request->body.assign(body, body + header.body_len);
            request->done.store(true, std::memory_order_release);
            client->changed.notify_all();
        } else if (header.kind == JXM_IDL_INDICATION && client->ind_cb != nullptr) {
            // Runs without the lock, on the reader thread. The callback gets the encoded body,
            // valid only until it returns, and must not wait for a response on this client: the
            // thread that would deliver it is this one.
            client->ind_cb(client, header.msg_id, const_cast<uint8_t*>(body), header.body_len,
                           client->ind_cb_data);
        }
    }
    jxm_client_error_cb err_cb = nullptr;
    void* err_cb_data = nullptr;
    {
        std::unique_lock<std::mutex> guard(client->lock);
        // Set under the same lock that senders take to add a request. A request is thus either in
        // the map and failed here, or its sender sees `hung_up` and never sends.
        client->hung_up = true;
        FailPending(client);
        // Gone before the error callback was registered: it still runs once,
        // here, when it comes (or never, when the handle is released first).
        client->changed.wait(guard, [&] { return client->err_cb != nullptr || client->released; });
        if (!client->released) {
            err_cb = client->err_cb;
            err_cb_data = client->err_cb_data;
        }
    }
    // Called after the lock is dropped, so the callback may itself call functions that take it,
    // jxm_client_release among them. The client is not touched after this call.
    if (err_cb != nullptr) err_cb(client, JXM_SERVICE_ERR, err_cb_data);
}

jxm_client_type NewHandle(jxm_idl_service_object_type service) {
    auto* client = new jxm_client_struct();
    client->service = service;
    std::lock_guard<std::mutex> guard(g_handles_lock);
    g_handles.insert(client);
    return client;
}

}  // namespace

namespace jxm {
void SetClockForTesting(Clock* clock) { g_clock.store(clock); }
}  // namespace jxm

// Opens no connection. The service id goes into `os_params`, so the wait needs only that block and
// not the handle, which still has to be released.
jxm_client_error_type jxm_client_notifier_init(jxm_idl_service_object_type service_obj,
                                               jxm_client_os_params* os_params,
                                               jxm_client_type* user_handle) {
    if (service_obj == nullptr || os_params == nullptr || user_handle == nullptr) {
        return JXM_CLIENT_INVALID_PARAM;
    }
    jxm_client_type notifier = NewHandle(service_obj);
    notifier->notifier = true;
    os_params->service_id = service_obj->service_id;
    os_params->signalled = 0;
    os_params->timed_out = 0;
    *user_handle = notifier;
    return JXM_NO_ERR;
}

// Probes about every 2 ms, the first time before looking at the time-out, so a service that is
// already up is signalled however short the time-out. The steady clock is used here even when a
// test clock is set.
void jxm_cci_os_signal_wait(jxm_cci_os_signal_type* os_params, unsigned int timeout_ms) {
    const auto start = std::chrono::steady_clock::now();
    while (!ServiceAvailable(os_params->service_id)) {
        if (timeout_ms != 0 &&
            std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(timeout_ms)) {
            os_params->timed_out = 1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    os_params->signalled = 1;
}

jxm_client_error_type jxm_client_get_any_service(jxm_idl_service_object_type service_obj,
                                                 jxm_service_info* service_info) {
    if (service_obj == nullptr || service_info == nullptr) return JXM_CLIENT_INVALID_PARAM;
    std::string path = jxm::SocketPath(service_obj->service_id);
    // Checked before the structure is written, so on this error, as on an unavailable service, the
    // caller's structure stays unchanged.
    if (path.size() >= sizeof service_info->address) return JXM_INTERNAL_ERR;
    if (!ServiceAvailable(service_obj->service_id)) return JXM_SERVICE_ERR;
    memset(service_info, 0, sizeof *service_info);
    service_info->service_id = service_obj->service_id;
    memcpy(service_info->address, path.c_str(), path.size() + 1);
    return JXM_NO_ERR;
}

jxm_client_error_type jxm_client_init(jxm_service_info* service_info,
                                      jxm_idl_service_object_type service_obj,
                                      jxm_client_ind_cb ind_cb, void* ind_cb_data,
                                      jxm_client_os_params* /*os_params*/,
                                      jxm_client_type* user_handle) {
    // The service info must belong to the same service as the tables, or messages would be encoded
    // for the wrong peer.
    if (service_info == nullptr || service_obj == nullptr || user_handle == nullptr ||
        service_info->service_id != service_obj->service_id) {
        return JXM_CLIENT_INVALID_PARAM;
    }
    // The address comes from the caller and is read as a C string next, so its last byte is forced
    // to zero in the caller's structure.
    service_info->address[sizeof service_info->address - 1] = '\0';
    int fd = Connect(service_info->address);
    if (fd < 0) return JXM_PORT_NOT_OPEN_ERR;
    jxm_client_type client = NewHandle(service_obj);
    client->fd = fd;
    client->ind_cb = ind_cb;
    client->ind_cb_data = ind_cb_data;
    // Started last, because the reader uses the fields above without the lock. An indication can
    // arrive before `*user_handle` is written, so the callback should use the handle it is passed.
    client->reader = std::thread(ReaderLoop, client);
    *user_handle = client;
    return JXM_NO_ERR;
}

jxm_client_error_type jxm_client_register_error_cb(jxm_client_type user_handle,
                                                   jxm_client_error_cb err_cb, void* err_cb_data) {
    CheckLive(user_handle);
    // Null is refused because the reader takes a null `err_cb` to mean that none was registered
    // yet.
    if (user_handle->notifier || err_cb == nullptr) return JXM_CLIENT_INVALID_PARAM;
    std::lock_guard<std::mutex> guard(user_handle->lock);
    user_handle->err_cb = err_cb;
    user_handle->err_cb_data = err_cb_data;
    // Wakes a reader that has already seen the hang-up; the callback then runs on the reader
    // thread, not inside this call.
    user_handle->changed.notify_all();
    return JXM_NO_ERR;
}

// Encodes the request, enters it as pending, sends it and sleeps until the reader marks it done or
// time runs out; the answer is decoded on the calling thread. A time-out of 0 expires at once
// here, unlike in jxm_cci_os_signal_wait.
jxm_client_error_type jxm_client_send_msg_sync(jxm_client_type user_handle, unsigned int msg_id,
                                               void* req_c_struct, unsigned int req_c_struct_len,
                                               void* resp_c_struct, unsigned int resp_c_struct_len,
                                               unsigned int timeout_msecs) {
    CheckLive(user_handle);
    jxm_client_type client = user_handle;
    if (client->notifier || msg_id > 0xFFFF) return JXM_CLIENT_INVALID_PARAM;
    jxm::MessageRef request, response;
    if (!jxm::FindMessage(client->service, JXM_IDL_REQUEST, msg_id, &request) ||
        !jxm::FindMessage(client->service, JXM_IDL_RESPONSE, msg_id, &response)) {
        return JXM_CLIENT_INVALID_PARAM;
    }
    std::vector<uint8_t> body;
    int rc = jxm::Encode(request, req_c_struct, req_c_struct_len, &body);
    if (rc != JXM_NO_ERR) return rc;

    jxm::Clock* clock = g_clock.load();
    const int64_t virtual_deadline = clock != nullptr ? clock->NowMs() + timeout_msecs : 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_msecs);

    Pending pending;
    uint16_t txn;
    {
        std::lock_guard<std::mutex> guard(client->lock);
        if (client->hung_up) return JXM_PORT_NOT_OPEN_ERR;
        txn = client->next_txn++;
        // Id 0 belongs to indications, so after 65535 the counter wraps to 0 and is moved on to 1.
        if (client->next_txn == 0) client->next_txn = 1;
        client->pending[txn] = &pending;
    }
    std::vector<uint8_t> frame = jxm::BuildFrame(JXM_IDL_REQUEST, txn, static_cast<uint16_t>(msg_id),
                                                 body.data(), body.size());
    // The request is pending before it leaves, so an early answer finds it.
    if (send(client->fd, frame.data(), frame.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(frame.size())) {
        // The reader may have failed and removed the request meanwhile; erasing a missing key does
        // nothing.
        std::lock_guard<std::mutex> guard(client->lock);
        client->pending.erase(txn);
        return JXM_PORT_NOT_OPEN_ERR;
    }
    auto done = [&] { return pending.done.load(std::memory_order_acquire); };
    std::unique_lock<std::mutex> guard(client->lock);
    if (clock == nullptr) {
        client->changed.wait_until(guard, deadline, done);
    } else {
        // Advancing a virtual clock does not notify `changed`, so the clock is read again at least
        // about every millisecond.
        while (!done() && clock->NowMs() < virtual_deadline) {
            client->changed.wait_for(guard, std::chrono::milliseconds(1));
        }
    }
    // Tested with the lock held, so an answer that came in right at the deadline still counts.
    // Otherwise the entry is removed before `pending` goes out of scope, and a late answer finds
    // nothing.
    if (!done()) {
        client->pending.erase(txn);
        return JXM_TIMEOUT_ERR;
    }
    guard.unlock();
    if (pending.failed) return JXM_PORT_NOT_OPEN_ERR;  // the service went away
    return jxm::Decode(response, pending.body.data(), pending.body.size(), resp_c_struct,
                       resp_c_struct_len);
}

jxm_client_error_type jxm_client_message_decode(jxm_client_type user_handle, int msg_type,
                                                unsigned int msg_id, const void* msg_buf,
                                                unsigned int msg_buf_len, void* c_struct,
                                                int c_struct_len) {
    CheckLive(user_handle);
    jxm::MessageRef message;
    // The negative length is refused before the cast to size_t, which would turn it into a huge
    // size.
    if (msg_id > 0xFFFF || c_struct_len < 0 ||
        !jxm::FindMessage(user_handle->service, msg_type, static_cast<uint16_t>(msg_id), &message)) {
        return JXM_CLIENT_INVALID_PARAM;
    }
    return jxm::Decode(message, static_cast<const uint8_t*>(msg_buf), msg_buf_len, c_struct,
                       static_cast<size_t>(c_struct_len));
}

int32_t jxm_idl_get_message_c_struct_len(jxm_idl_service_object_type p_service, int msg_type,
                                         uint16_t message_id, uint32_t* c_struct_len) {
    jxm::MessageRef message;
    if (c_struct_len == nullptr || !jxm::FindMessage(p_service, msg_type, message_id, &message)) {
        return JXM_CLIENT_INVALID_PARAM;
    }
    *c_struct_len = message.entry->c_struct_sz;
    return JXM_NO_ERR;
}

jxm_client_error_type jxm_client_release(jxm_client_type user_handle) {
    {
        std::lock_guard<std::mutex> guard(g_handles_lock);
        // Leaving the live set comes first, so a second release aborts before any memory is
        // touched.
        if (g_handles.erase(user_handle) == 0) abort();
    }
    jxm_client_type client = user_handle;
    if (client->fd >= 0) {
        {
            std::lock_guard<std::mutex> guard(client->lock);
            // Set before the shutdown, so that the reader, once its recv returns, finds it and
            // skips the error callback.
            client->released = true;
            FailPending(client);  // also wakes a reader waiting for an error callback
        }
        // Wakes a reader blocked in recv while the descriptor number stays taken.
        shutdown(client->fd, SHUT_RDWR);
        if (client->reader.get_id() == std::this_thread::get_id()) {
            client->reader.detach();  // released from its own callback: it ends by itself
            close(client->fd);
            return JXM_NO_ERR;  // the handle stays allocated for the unwinding reader
        }
        // A thread cannot join itself, hence the branch above. Here the reader has to be finished
        // before the descriptor is closed and the handle deleted, as it uses both.
        client->reader.join();
        close(client->fd);
    }
    delete client;
    return JXM_NO_ERR;
}
