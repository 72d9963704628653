/*
 * Serves a scripted request and response protocol on a Unix socket. Start binds the socket and
 * launches the Serve thread, which accepts clients, records their requests and has Answer reply
 * from the script stored for the message id. Other threads set scripts and read requests under
 * lock_, and changed_ wakes those waiting for a request or a connection. Stop wakes the thread
 * through a pipe and joins it before closing descriptors. Requests and scripts outlive Stop, so a
 * later Start carries on with them.
 */
#include "SimModem.h"

#include <fcntl.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "jxm/frame.h"
#include "jxm/jxm_idl_lib.h"

namespace sim::modem {

// Bytes {2, 4, 0, a, b, c, d} give id 2 with four value bytes and move pos from 0 to 7. An empty
// body splits into no TLVs and returns true. On false, the TLVs parsed before the bad one stay in
// the list.
bool SplitTlvs(const Bytes& body, std::vector<Tlv>* tlvs) {
    tlvs->clear();
    size_t pos = 0;
    while (pos < body.size()) {
        if (body.size() - pos < 3) return false;
        size_t length = body[pos + 1] | body[pos + 2] << 8;
        // The check above guarantees three bytes remain, so this subtraction cannot wrap below
        // zero.
        if (body.size() - pos - 3 < length) return false;
        Tlv tlv;
        tlv.id = body[pos];
        tlv.value.assign(body.begin() + pos + 3, body.begin() + pos + 3 + length);
        tlvs->push_back(std::move(tlv));
        pos += 3 + length;
    }
    return true;
}

// The inverse of SplitTlvs. The length field has 16 bits, so a value may have at most 65535 bytes.
Bytes JoinTlvs(const std::vector<Tlv>& tlvs) {
    Bytes body;
    for (const Tlv& tlv : tlvs) {
        body.push_back(tlv.id);
        body.push_back(tlv.value.size() & 0xFF);
        body.push_back((tlv.value.size() >> 8) & 0xFF);
        body.insert(body.end(), tlv.value.begin(), tlv.value.end());
    }
    return body;
}

SimModem::SimModem(std::string dir, uint32_t service_id) {
    char name[16];
    // The mask keeps the name at four hex digits: 0xE7 gives "/svc_00e7", which fits in the 16
    // bytes.
    snprintf(name, sizeof name, "/svc_%04x", service_id & 0xFFFF);
    path_ = dir + name;
}

SimModem::~SimModem() { Stop(); }

bool SimModem::Start() {
    if (listen_fd_ >= 0) return true;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path as long as sun_path is refused too, since the copy below includes the terminating
    // zero.
    if (path_.size() >= sizeof address.sun_path) return false;
    memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
    // A socket file left at this path would make bind fail.
    unlink(path_.c_str());
    // SOCK_SEQPACKET keeps message boundaries, so one recv in Serve returns one frame.
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // pipe2 comes last, so a failure in this chain leaves no pipe ends to close.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 16) != 0 || pipe2(wake_, O_CLOEXEC) != 0) {
        close(fd);
        unlink(path_.c_str());
        return false;
    }
    // Set before the thread starts, because Serve polls it. It also marks the modem as running for
    // Start and Stop.
    listen_fd_ = fd;
    server_ = std::thread(&SimModem::Serve, this);
    return true;
}

void SimModem::Stop() {
    if (listen_fd_ < 0) return;
    unlink(path_.c_str());
    char byte = 0;
    (void)!write(wake_[1], &byte, 1);
    // The thread must be gone before the descriptors are closed, or it could poll a number that
    // has been closed or reused.
    server_.join();
    close(listen_fd_);
    close(wake_[0]);
    close(wake_[1]);
    listen_fd_ = -1;
    std::lock_guard<std::mutex> guard(lock_);
    for (int fd : connections_) close(fd);
    connections_.clear();
    changed_.notify_all();
}

void SimModem::Serve() {
    std::vector<uint8_t> packet(jxm::kMaxFrameSize);
    for (;;) {
        // Slot 0 is the wake pipe, slot 1 the listener and the rest are clients. The list is
        // rebuilt each round, so a client accepted now is polled from the next round, and poll
        // sleeps without holding lock_.
        std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listen_fd_, POLLIN, 0}};
        {
            std::lock_guard<std::mutex> guard(lock_);
            for (int fd : connections_) fds.push_back({fd, POLLIN, 0});
        }
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        if (fds[0].revents != 0) return;
        if (fds[1].revents & POLLIN) {
            int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                std::lock_guard<std::mutex> guard(lock_);
                connections_.push_back(fd);
                changed_.notify_all();
            }
        }
        for (size_t i = 2; i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            int fd = fds[i].fd;
            ssize_t n = recv(fd, packet.data(), packet.size(), MSG_DONTWAIT);
            jxm::FrameHeader header;
            // Zero means the peer closed, and an error other than EAGAIN also drops the client.
            // While the thread runs, connections are removed on this thread alone, so the find
            // succeeds.
            if (n <= 0 && !(n < 0 && errno == EAGAIN)) {
                std::lock_guard<std::mutex> guard(lock_);
                connections_.erase(std::find(connections_.begin(), connections_.end(), fd));
                close(fd);
                changed_.notify_all();
                continue;
            }
            if (n <= 0 || !jxm::ParseFrame(packet.data(), n, &header) ||
                header.kind != JXM_IDL_REQUEST) {
                continue;
            }
            {
                // The request is recorded before it is answered, so a client that has its reply
                // can count on finding the request in Requests. The lock must be released before
                // Answer, which takes it again.
                std::lock_guard<std::mutex> guard(lock_);
                const uint8_t* body = packet.data() + jxm::kFrameHeaderSize;
                requests_.push_back({header.msg_id, Bytes(body, body + header.body_len)});
                changed_.notify_all();
            }
            Answer(fd, header.txn, header.msg_id);
        }
    }
}

void SimModem::Answer(int fd, uint16_t txn, uint16_t msg_id) {
    Script script;
    {
        std::lock_guard<std::mutex> guard(lock_);
        auto it = script_.find(msg_id);
        if (it != script_.end()) {
            script = it->second;
            // The count goes up in the stored entry, not in the copy. With succeed_first 2, the
            // first two answers compare 0 and 1 with 2 and succeed; the third compares 2 and
            // fails.
            script.failure &= it->second.answered++ >= it->second.succeed_first;
        }
    }
    if (script.fault == Fault::kSilence) return;
    if (script.fault == Fault::kHangUp) {
        std::lock_guard<std::mutex> guard(lock_);
        connections_.erase(std::find(connections_.begin(), connections_.end(), fd));
        close(fd);
        changed_.notify_all();
        return;
    }
    // The value is result, zero, then the error low byte first: error 0x0123 becomes {1, 0, 0x23,
    // 0x01}.
    Tlv record{0x02, {script.failure ? uint8_t{1} : uint8_t{0}, 0,
                      static_cast<uint8_t>(script.error & 0xFF),
                      static_cast<uint8_t>(script.error >> 8)}};
    std::vector<Tlv> tlvs;
    if (script.fault == Fault::kUnknownTlv) tlvs.push_back({0x7E, {1, 2, 3}});
    if (script.fault != Fault::kNoResponseRecord) tlvs.push_back(record);
    tlvs.insert(tlvs.end(), script.tlvs.begin(), script.tlvs.end());
    Bytes body = JoinTlvs(tlvs);
    if (script.fault == Fault::kTruncatedBody) {
        // An id and one length byte leave the last TLV header a byte short, so SplitTlvs would
        // reject the body.
        body.push_back(0x03);
        body.push_back(0x10);
    } else if (script.fault == Fault::kLengthPastEnd) {
        body = JoinTlvs({record});
        body[1] = 0x00;
        body[2] = 0x01;  // 256 bytes claimed, 4 follow
    }
    Bytes frame = jxm::BuildFrame(JXM_IDL_RESPONSE, txn, msg_id, body.data(), body.size());
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that would
    // end the process.
    send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
}

std::vector<Request> SimModem::Requests() const {
    std::lock_guard<std::mutex> guard(lock_);
    return requests_;
}

// After five seconds this returns whatever has arrived, so the caller must check the size.
std::vector<Request> SimModem::WaitForRequests(size_t count) const {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait_for(guard, std::chrono::seconds(5), [&] { return requests_.size() >= count; });
    return requests_;
}

void SimModem::ClearRequests() {
    std::lock_guard<std::mutex> guard(lock_);
    requests_.clear();
}

size_t SimModem::Connections() const {
    std::lock_guard<std::mutex> guard(lock_);
    return connections_.size();
}

bool SimModem::WaitForConnection() const {
    std::unique_lock<std::mutex> guard(lock_);
    return changed_.wait_for(guard, std::chrono::seconds(5), [&] { return !connections_.empty(); });
}

void SimModem::SetError(uint16_t msg_id, uint16_t error, size_t succeed_first) {
    std::lock_guard<std::mutex> guard(lock_);
    script_[msg_id].failure = true;
    script_[msg_id].error = error;
    script_[msg_id].succeed_first = succeed_first;
    // Restarts the count, so succeed_first applies from this call on.
    script_[msg_id].answered = 0;
}

void SimModem::SetResponseTlvs(uint16_t msg_id, std::vector<Tlv> tlvs) {
    std::lock_guard<std::mutex> guard(lock_);
    script_[msg_id].tlvs = std::move(tlvs);
}

void SimModem::SetFault(uint16_t msg_id, Fault fault) {
    std::lock_guard<std::mutex> guard(lock_);
    script_[msg_id].fault = fault;
}

void SimModem::ClearScript() {
    std::lock_guard<std::mutex> guard(lock_);
    script_.clear();
}

bool SimModem::PushIndication(uint16_t msg_id, const Bytes& body) {
    Bytes frame = jxm::BuildFrame(JXM_IDL_INDICATION, 0, msg_id, body.data(), body.size());
    // Holding the lock while sending keeps the Serve thread from closing a descriptor in the
    // middle of the loop.
    std::lock_guard<std::mutex> guard(lock_);
    bool sent = false;
    for (int fd : connections_) {
        sent |= send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(frame.size());
    }
    return sent;
}

}  // namespace sim::modem
