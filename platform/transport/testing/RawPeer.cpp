#include "transport/testing/RawPeer.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <string.h>
#include <sys/epoll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace transport::testing {

using android::base::unique_fd;

namespace {

void put(std::vector<uint8_t>* out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}
uint64_t get(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

std::string randomHex() {
    uint64_t nonce = 0;
    if (getrandom(&nonce, sizeof(nonce), 0) != sizeof(nonce)) nonce = 0x0123456789abcdefULL;
    char buffer[20];
    snprintf(buffer, sizeof(buffer), "%016llx", static_cast<unsigned long long>(nonce));
    return buffer;
}

}  // namespace

std::vector<uint8_t> encodeRawHeader(const RawHeader& h) {
    std::vector<uint8_t> out;
    put(&out, h.magic, 4);
    put(&out, h.version, 1);
    put(&out, h.kind, 1);
    put(&out, h.reserved, 2);
    put(&out, h.code, 4);
    put(&out, h.flags, 4);
    put(&out, static_cast<uint32_t>(h.status), 4);
    put(&out, h.dataSize, 4);
    put(&out, h.objectTableSize, 4);
    put(&out, h.objectCount, 2);
    put(&out, h.fdCount, 2);
    put(&out, h.target, 8);
    return out;
}

std::vector<uint8_t> rawObjectTable(const std::vector<RawObject>& objects) {
    std::vector<uint8_t> out;
    for (const RawObject& o : objects) {
        put(&out, o.id, 8);
        out.push_back(static_cast<uint8_t>(o.key.size()));
        out.insert(out.end(), o.key.begin(), o.key.end());
    }
    return out;
}

std::vector<std::vector<uint8_t>> rawMessage(RawHeader h, const std::vector<uint8_t>& data,
                                             const std::vector<RawObject>& objects) {
    std::vector<uint8_t> body = data;
    std::vector<uint8_t> table = rawObjectTable(objects);
    body.insert(body.end(), table.begin(), table.end());
    h.dataSize = static_cast<uint32_t>(data.size());
    h.objectTableSize = static_cast<uint32_t>(table.size());
    h.objectCount = static_cast<uint16_t>(objects.size());
    std::vector<std::vector<uint8_t>> fragments;
    size_t at = 0;
    do {
        size_t chunk = std::min(body.size() - at, kRawFragmentBody);
        std::vector<uint8_t> f;
        if (fragments.empty()) {
            f = encodeRawHeader(h);
        } else {
            put(&f, 0x50545657, 4);
            f.push_back(1);
            f.push_back(kRawContinuation);
            put(&f, 0, 2);
        }
        f.insert(f.end(), body.begin() + at, body.begin() + at + chunk);
        fragments.push_back(std::move(f));
        at += chunk;
    } while (at < body.size());
    return fragments;
}

std::string rawOwnKey() { return "p" + std::to_string(getpid()) + "-" + randomHex(); }

std::string rawMadeUpKey() { return "p9-" + randomHex(); }

RawConnection::RawConnection(const std::string& path) {
    unique_fd fd(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (!fd.ok() || path.size() >= sizeof(addr.sun_path)) return;
    memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int one = 1;
    setsockopt(fd.get(), SOL_SOCKET, SO_PASSCRED, &one, sizeof(one));
    if (connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) return;
    fd_ = std::move(fd);
}

bool RawConnection::sendFragment(const std::vector<uint8_t>& bytes, const std::vector<int>& fds) {
    iovec iov{const_cast<uint8_t*>(bytes.data()), bytes.size()};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    std::vector<char> control(CMSG_SPACE(sizeof(int) * fds.size()));
    if (!fds.empty()) {
        msg.msg_control = control.data();
        msg.msg_controllen = control.size();
        cmsghdr* c = CMSG_FIRSTHDR(&msg);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int) * fds.size());
        memcpy(CMSG_DATA(c), fds.data(), sizeof(int) * fds.size());
    }
    return sendmsg(fd_.get(), &msg, MSG_NOSIGNAL | MSG_DONTWAIT) ==
           static_cast<ssize_t>(bytes.size());
}

bool RawConnection::sendAll(const std::vector<std::vector<uint8_t>>& fragments) {
    for (const auto& f : fragments) {
        // Wait for room rather than fail: the peer reads at its own pace.
        pollfd p{fd_.get(), POLLOUT, 0};
        if (poll(&p, 1, 5000) <= 0 || !sendFragment(f)) return false;
    }
    return true;
}

bool RawConnection::greet(uint32_t role) { return greet(role, rawOwnKey()); }

bool RawConnection::greet(uint32_t role, const std::string& key) {
    RawHeader h;
    h.kind = kRawHello;
    h.code = role;
    return sendAll(rawMessage(h, std::vector<uint8_t>(key.begin(), key.end())));
}

bool RawConnection::receive(RawMessage* out, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<uint8_t> body;
    size_t expected = 0;
    bool first = true;
    out->fds.clear();
    while (first || body.size() < expected) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        pollfd p{fd_.get(), POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) return false;
        std::vector<uint8_t> buffer(kRawHeaderSize + kRawFragmentBody);
        iovec iov{buffer.data(), buffer.size()};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 253)];
        msghdr msg{};
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof(control);
        ssize_t n = recvmsg(fd_.get(), &msg, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (n <= 0) return false;
        for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c != nullptr; c = CMSG_NXTHDR(&msg, c)) {
            if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
            size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            for (size_t i = 0; i < count; ++i) {
                int got;
                memcpy(&got, CMSG_DATA(c) + i * sizeof(int), sizeof(int));
                out->fds.emplace_back(got);
            }
        }
        const uint8_t* p8 = buffer.data();
        if (first) {
            if (static_cast<size_t>(n) < kRawHeaderSize) return false;
            RawHeader& h = out->header;
            h.magic = static_cast<uint32_t>(get(p8, 4));
            h.version = p8[4];
            h.kind = p8[5];
            h.code = static_cast<uint32_t>(get(p8 + 8, 4));
            h.flags = static_cast<uint32_t>(get(p8 + 12, 4));
            h.status = static_cast<int32_t>(get(p8 + 16, 4));
            h.dataSize = static_cast<uint32_t>(get(p8 + 20, 4));
            h.objectTableSize = static_cast<uint32_t>(get(p8 + 24, 4));
            h.objectCount = static_cast<uint16_t>(get(p8 + 28, 2));
            h.fdCount = static_cast<uint16_t>(get(p8 + 30, 2));
            h.target = get(p8 + 32, 8);
            expected = size_t{h.dataSize} + h.objectTableSize;
            body.assign(p8 + kRawHeaderSize, p8 + n);
            first = false;
        } else {
            if (static_cast<size_t>(n) < kRawContinuationHeaderSize || p8[5] != kRawContinuation) {
                return false;
            }
            body.insert(body.end(), p8 + kRawContinuationHeaderSize, p8 + n);
        }
    }
    if (body.size() != expected) return false;
    const RawHeader& h = out->header;
    out->data.assign(body.begin(), body.begin() + h.dataSize);
    out->objects.clear();
    size_t at = h.dataSize;
    for (uint16_t i = 0; i < h.objectCount; ++i) {
        if (body.size() - at < 9) return false;
        RawObject o;
        o.id = get(body.data() + at, 8);
        size_t length = body[at + 8];
        at += 9;
        if (body.size() - at < length) return false;
        o.key.assign(reinterpret_cast<const char*>(body.data() + at), length);
        at += length;
        out->objects.push_back(std::move(o));
    }
    return true;
}

bool RawConnection::call(uint64_t target, uint32_t code, const std::vector<uint8_t>& data,
                         RawMessage* reply, const std::vector<RawObject>& objects, int timeoutMs) {
    RawHeader h;
    h.kind = kRawTransaction;
    h.code = code;
    h.target = target;
    if (!sendAll(rawMessage(h, data, objects))) return false;
    return receive(reply, timeoutMs) && reply->header.kind == kRawReply;
}

bool RawConnection::closedByPeer(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        pollfd p{fd_.get(), POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) return false;
        char buffer[256];
        ssize_t n = recv(fd_.get(), buffer, sizeof(buffer), MSG_DONTWAIT | MSG_TRUNC);
        if (n <= 0) return true;
    }
}

std::vector<std::string> sendMalformedFrames(const std::string& path, uint64_t target,
                                             uint32_t code, int rounds) {
    enum Expect { kClosed, kDeadObject, kErrorStatus, kReplyAny, kNoReply };
    struct Case {
        const char* what;
        bool greet;
        std::vector<std::vector<uint8_t>> frames;
        Expect expect;
        int fdKind = 0;  // 1: a pipe, an epoll set and a socket ride with fragment 0
    };
    RawHeader call;
    call.target = target;
    call.code = code;
    auto fragment0 = [](RawHeader h, size_t bodyBytes) {
        std::vector<uint8_t> f = encodeRawHeader(h);
        f.resize(f.size() + bodyBytes);
        return f;
    };
    std::vector<Case> cases;
    {
        auto f = rawMessage(call, {1, 2, 3, 4})[0];
        f.resize(20);
        cases.push_back({"truncated header", true, {f}, kClosed});
    }
    {
        RawHeader h = call;
        h.dataSize = 100;  // carries 10
        cases.push_back({"size past the frame", true, {fragment0(h, 10)}, kClosed});
        h.dataSize = (16u << 20) + 1;
        cases.push_back(
            {"size past the message limit", true, {fragment0(h, kRawFragmentBody)}, kClosed});
        h = call;
        h.objectCount = 2;
        h.objectTableSize = 9;
        cases.push_back({"object count beyond its table", true, {fragment0(h, 9)}, kClosed});
        h = call;
        h.fdCount = 3;
        cases.push_back({"descriptor count beyond those sent", true, {fragment0(h, 0)}, kClosed});
        h = call;
        h.magic ^= 1;
        cases.push_back({"bad magic", true, {fragment0(h, 0)}, kClosed});
        h = call;
        h.kind = 9;
        cases.push_back({"unknown kind", true, {fragment0(h, 0)}, kClosed});
        h = call;
        h.kind = kRawReply;
        h.target = 0;
        h.code = 0;
        cases.push_back({"reply nobody asked for", true, {fragment0(h, 0)}, kClosed});
    }
    {
        auto frames = rawMessage(call, {}, {RawObject{7, "bad/key"}});
        cases.push_back({"object key with a path character", true, frames, kClosed});
        frames = rawMessage(call, {}, {RawObject{7, ""}});
        cases.push_back({"null object with an id", true, frames, kClosed});
    }
    {
        auto frames = rawMessage(call, std::vector<uint8_t>(70000, 1));
        cases.push_back({"continuation before fragment 0", true, {frames[1]}, kClosed});
        frames[1].resize(frames[1].size() - 1);
        cases.push_back({"short continuation", true, frames, kClosed});
    }
    cases.push_back({"call before the greeting", false, rawMessage(call, {}), kClosed});
    {
        RawHeader h = call;
        h.target = 0x5eed5eed5eedULL;
        cases.push_back({"unknown target", true, rawMessage(h, {}), kDeadObject});
        h = call;
        h.code = 0x00fffff0;
        cases.push_back({"unknown code", true, rawMessage(h, {}), kErrorStatus});
        h = call;
        h.fdCount = 3;
        cases.push_back({"descriptors of odd kinds", true, rawMessage(h, {}), kReplyAny, 1});
        h = call;
        h.flags = kRawOneway;
        cases.push_back({"oneway on a two-way method", true, rawMessage(h, {}), kNoReply});
    }

    std::vector<std::string> failures;
    for (int round = 0; round < rounds; ++round) {
        for (const Case& c : cases) {
            RawConnection connection(path);
            bool ok = connection.ok() && (!c.greet || connection.greet());
            std::vector<unique_fd> odd;
            for (size_t i = 0; ok && i < c.frames.size(); ++i) {
                std::vector<int> fds;
                if (i == 0 && c.fdKind == 1) {
                    int p[2];
                    if (pipe2(p, O_CLOEXEC) == 0) {
                        odd.emplace_back(p[0]);
                        odd.emplace_back(p[1]);
                    }
                    odd.emplace_back(epoll_create1(EPOLL_CLOEXEC));
                    odd.erase(odd.begin() + 1);  // the write end of the pipe stays here
                    odd.emplace_back(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
                    for (auto& fd : odd) fds.push_back(fd.get());
                }
                ok = connection.sendFragment(c.frames[i], fds);
            }
            RawMessage reply;
            switch (c.expect) {
                case kClosed:
                    ok = ok && connection.closedByPeer();
                    break;
                case kDeadObject:
                    ok = ok && connection.receive(&reply) && reply.header.kind == kRawReply &&
                         reply.header.status == -32 /* DEAD_OBJECT */;
                    break;
                case kErrorStatus:
                    ok = ok && connection.receive(&reply) && reply.header.kind == kRawReply &&
                         reply.header.status != 0;
                    break;
                case kReplyAny:
                    ok = ok && connection.receive(&reply) && reply.header.kind == kRawReply;
                    break;
                case kNoReply: {
                    // The next call on the lane gets the next reply: none came before it.
                    RawHeader probe;
                    probe.target = 0x5eed5eed5eedULL;
                    ok = ok && connection.sendAll(rawMessage(probe, {})) &&
                         connection.receive(&reply) && reply.header.kind == kRawReply &&
                         reply.header.status == -32;
                    break;
                }
            }
            if (!ok) failures.push_back(c.what);
        }
        if (!failures.empty()) break;
    }
    return failures;
}

std::vector<uint8_t> rawString(const std::string& s) {
    std::vector<uint8_t> out;
    put(&out, s.size(), 4);
    out.insert(out.end(), s.begin(), s.end());
    return out;
}

RawObject rawLookup(const std::string& directory, const std::string& name) {
    RawConnection c(directory + "/servicemanager");
    RawMessage reply;
    if (!c.ok() || !c.greet() || !c.call(kRawRegistryId, 2 /* check */, rawString(name), &reply) ||
        reply.objects.size() != 1) {
        return {};
    }
    return reply.objects[0];
}

size_t openDescriptors(pid_t pid) {
    size_t n = 0;
    std::string dir = "/proc/" + std::to_string(pid) + "/fd";
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] != '.') ++n;
        }
        closedir(d);
    }
    return n;
}

size_t residentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6));
    }
    return 0;
}

uint64_t cpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name (which may hold spaces): state is 3,
    // utime 14 and stime 15.
    size_t close = all.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    uint64_t utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return utime + stime;
}

size_t quietDescriptors(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    size_t last = openDescriptors(pid);
    auto stillSince = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline &&
           std::chrono::steady_clock::now() - stillSince < std::chrono::milliseconds(100)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        size_t now = openDescriptors(pid);
        if (now != last) {
            last = now;
            stillSince = std::chrono::steady_clock::now();
        }
    }
    return last;
}

size_t descriptorsSettleTo(pid_t pid, size_t count, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t now = openDescriptors(pid);
    while (now > count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        now = openDescriptors(pid);
    }
    return now;
}

}  // namespace transport::testing
