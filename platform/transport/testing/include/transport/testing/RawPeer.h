#pragma once

// A hostile or careless peer for tests: speaks the transport's frames (see
// src/Frame.h) byte by byte over a raw AF_UNIX socket, with its own encoder,
// so that tests do not trust the runtime they test. Also reads what the
// kernel tells of another process (/proc): descriptors, memory, CPU time.

#include <android-base/unique_fd.h>
#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace transport::testing {

enum RawKind : uint8_t {
    kRawHello = 1,
    kRawTransaction = 2,
    kRawReply = 3,
    kRawRelease = 4,
    kRawTransfer = 5,
    kRawContinuation = 6,
};
inline constexpr uint32_t kRawRoleControl = 1;
inline constexpr uint32_t kRawRoleLane = 2;
inline constexpr uint32_t kRawOneway = 1;
inline constexpr size_t kRawHeaderSize = 40;
inline constexpr size_t kRawContinuationHeaderSize = 8;
inline constexpr size_t kRawFragmentBody = 64 * 1024;
// Object id of the service manager's registry in every process.
inline constexpr uint64_t kRawRegistryId = 1;

struct RawObject {
    uint64_t id = 0;
    std::string key;
};

// The 40 header bytes as documented; fields left as given (no checks).
struct RawHeader {
    uint32_t magic = 0x50545657;
    uint8_t version = 1;
    uint8_t kind = kRawTransaction;
    uint16_t reserved = 0;
    uint32_t code = 0;
    uint32_t flags = 0;
    int32_t status = 0;
    uint32_t dataSize = 0;
    uint32_t objectTableSize = 0;
    uint16_t objectCount = 0;
    uint16_t fdCount = 0;
    uint64_t target = 0;
};

std::vector<uint8_t> encodeRawHeader(const RawHeader& h);
std::vector<uint8_t> rawObjectTable(const std::vector<RawObject>& objects);
// The fragments of one message: fragment 0 with `h` and the first body
// bytes, then continuations. Sizes in `h` are filled in from the parts.
std::vector<std::vector<uint8_t>> rawMessage(RawHeader h, const std::vector<uint8_t>& data,
                                             const std::vector<RawObject>& objects = {});
// A key naming this process, as a greeting must: "p<pid>-<16 hex digits>".
std::string rawOwnKey();
// A well-formed key of no live process.
std::string rawMadeUpKey();

struct RawMessage {
    RawHeader header;
    std::vector<uint8_t> data;
    std::vector<RawObject> objects;
    std::vector<android::base::unique_fd> fds;
};

class RawConnection {
  public:
    // Connects to the socket at `path` (without waiting for an accept).
    explicit RawConnection(const std::string& path);
    bool ok() const { return fd_.ok(); }
    int fd() const { return fd_.get(); }

    // Sends one fragment as it is (with `fds` by SCM_RIGHTS); false when the
    // socket refused it.
    bool sendFragment(const std::vector<uint8_t>& bytes, const std::vector<int>& fds = {});
    bool sendAll(const std::vector<std::vector<uint8_t>>& fragments);
    // HELLO with a fresh key of this process, or with `key`.
    bool greet(uint32_t role = kRawRoleLane);
    bool greet(uint32_t role, const std::string& key);
    // Reads one message within `timeoutMs`; false on timeout, hang-up or a
    // frame that is not a message.
    bool receive(RawMessage* out, int timeoutMs = 5000);
    // A two-way call on a greeted lane; false when no reply came.
    bool call(uint64_t target, uint32_t code, const std::vector<uint8_t>& data, RawMessage* reply,
              const std::vector<RawObject>& objects = {}, int timeoutMs = 5000);
    // True when the other side closed the connection within `timeoutMs`
    // (what it still sent is read and discarded).
    bool closedByPeer(int timeoutMs = 5000);
    void close() { fd_.reset(); }

  private:
    android::base::unique_fd fd_;
};

// Sends the cases of a table of malformed and unexpected frames to the
// server listening at `path`, each on a fresh connection, `rounds` times:
// frames the framing refuses must close the connection; a call on an unknown
// target must fail with DEAD_OBJECT, an unknown code with an error status;
// descriptors of odd kinds must be taken and closed; a oneway call of the
// two-way method `code` on `target` must get no reply. Returns the names of
// the cases that did not behave, empty when all did.
std::vector<std::string> sendMalformedFrames(const std::string& path, uint64_t target,
                                             uint32_t code, int rounds);

// Registry wire helpers: a u32-length-prefixed string.
std::vector<uint8_t> rawString(const std::string& s);
// The object the manager at `directory` has under `name` (kCheck over raw
// frames); id 0 when there is none.
RawObject rawLookup(const std::string& directory, const std::string& name);

// Resident memory says little under the sanitizers (freed memory waits in a
// quarantine, shadow memory grows): memory checks hold only without them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kResidentMemoryIsMeaningful = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kResidentMemoryIsMeaningful = false;
#else
inline constexpr bool kResidentMemoryIsMeaningful = true;
#endif
#else
inline constexpr bool kResidentMemoryIsMeaningful = true;
#endif

// /proc of another process.
size_t openDescriptors(pid_t pid);
size_t residentKiB(pid_t pid);
// User and system CPU time, in clock ticks.
uint64_t cpuTicks(pid_t pid);
// The descriptors of `pid` once the count held still for 100 ms (at most 2 s):
// a baseline that connections still coming or going do not blur.
size_t quietDescriptors(pid_t pid);
// Waits up to `timeoutMs` until `pid` has at most `count` descriptors; the
// last count seen.
size_t descriptorsSettleTo(pid_t pid, size_t count, int timeoutMs = 5000);

}  // namespace transport::testing
