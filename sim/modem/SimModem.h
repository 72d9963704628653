#pragma once

// The simulated modem service: listens on the service's socket in a
// directory (the transport of <jxm/frame.h>), records every request, splits
// request bodies into TLVs with its own parser and answers by script. Fault
// knobs garble, withhold or cut answers, and the modem can go away and come
// back or push indications.

#include <stdint.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim::modem {

using Bytes = std::vector<uint8_t>;

struct Tlv {
    uint8_t id = 0;
    Bytes value;
    bool operator==(const Tlv& other) const { return id == other.id && value == other.value; }
};

// id, two-byte little-endian length, value; false when the body does not
// split into whole TLVs.
bool SplitTlvs(const Bytes& body, std::vector<Tlv>* tlvs);
Bytes JoinTlvs(const std::vector<Tlv>& tlvs);

struct Request {
    uint16_t msg_id = 0;
    Bytes body;
};

enum class Fault {
    kNone,
    kSilence,           // no answer
    kTruncatedBody,     // the body ends inside a TLV header
    kLengthPastEnd,     // TLV 0x02 claims more bytes than follow
    kNoResponseRecord,  // no TLV 0x02
    kUnknownTlv,        // an unknown TLV before the others
    kHangUp,            // the connection closes when the request arrives
};

class SimModem {
  public:
    explicit SimModem(std::string dir, uint32_t service_id = 0xE7);
    ~SimModem();
    SimModem(const SimModem&) = delete;
    SimModem& operator=(const SimModem&) = delete;

    // Listens and serves; false when the socket cannot be made.
    bool Start();
    // Goes away: the listening socket and every connection close.
    void Stop();

    std::vector<Request> Requests() const;
    // The requests once there are at least `count` (at most 5 s).
    std::vector<Request> WaitForRequests(size_t count) const;
    void ClearRequests();
    size_t Connections() const;
    // True once a client is connected (at most 5 s).
    bool WaitForConnection() const;

    // Script per message id: result 1 with `error` (after `succeed_first`
    // successful answers); TLVs after TLV 0x02; a fault.
    void SetError(uint16_t msg_id, uint16_t error, size_t succeed_first = 0);
    void SetResponseTlvs(uint16_t msg_id, std::vector<Tlv> tlvs);
    void SetFault(uint16_t msg_id, Fault fault);
    void ClearScript();

    // Sends an indication to every connected client; false when none took it.
    bool PushIndication(uint16_t msg_id, const Bytes& body);

  private:
    struct Script {
        uint16_t error = 0;
        bool failure = false;
        size_t succeed_first = 0;
        size_t answered = 0;
        std::vector<Tlv> tlvs;
        Fault fault = Fault::kNone;
    };
    void Serve();
    void Answer(int fd, uint16_t txn, uint16_t msg_id);

    std::string path_;
    int listen_fd_ = -1;
    int wake_[2] = {-1, -1};
    std::thread server_;

    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    std::vector<int> connections_;
    std::vector<Request> requests_;
    std::map<uint16_t, Script> script_;
};

}  // namespace sim::modem
