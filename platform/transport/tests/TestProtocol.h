#pragma once

// The small test interface the multi-process tests speak with the
// transport_test_peer program: raw little-endian u32 values in the data.

#include <stdint.h>
#include <string.h>
#include <transport/Message.h>

#include <vector>

namespace transport::test {

enum TestCode : uint32_t {
    kEcho = 1,         // reply = request (bytes, objects, descriptors)
    kRecord = 2,       // oneway: remember the u32 in the data
    kRecorded = 3,     // reply: the remembered values, in arrival order
    kCallBack = 4,     // objects[0]: call it with kEcho and the data; reply = its reply
    kHold = 5,         // objects[0]: keep it, watch its death
    kDeaths = 6,       // reply: u32 number of deaths seen
    kCallHeld = 7,     // call the first held object with kEcho; reply status = its status
    kPassOn = 8,       // objects[0] = C, objects[1] = X: hold X, then C.kHold(X)
    kPid = 9,          // reply: u32 pid
    kFdCount = 10,     // reply: u32 entries of /proc/self/fd
    kGive = 11,        // objects[0] = B, objects[1] = C: B.kPassOn(C, self)
    kEchoCount = 12,   // reply: u32 number of kEcho calls served
    kRelay = 13,       // objects[0] = B: B.kCallBack(self) with the data
    kDropHeld = 14,    // forget the held objects
    kSleep = 15,       // sleep the u32 in the data (ms), then reply
    kSleepCount = 16,  // reply: u32 number of kSleep calls that began
};

inline void putU32(Message* m, uint32_t v) {
    size_t at = m->data.size();
    m->data.resize(at + 4);
    memcpy(m->data.data() + at, &v, 4);
}

inline uint32_t getU32(const Message& m, size_t index = 0) {
    uint32_t v = 0;
    if (m.data.size() >= (index + 1) * 4) memcpy(&v, m.data.data() + index * 4, 4);
    return v;
}

}  // namespace transport::test
