#pragma once

// The unit a transaction carries: opaque bytes plus the objects and file
// descriptors they refer to. A parcel writes indexes into `objects` and `fds`
// inside its own `data`; the transport moves the three parts as they are.

#include <android-base/unique_fd.h>
#include <stddef.h>
#include <stdint.h>
#include <transport/Object.h>

#include <vector>

namespace transport {

// Flag of transact(): the caller does not wait for an answer. Oneway calls to
// one object run one at a time, in the order they were sent.
inline constexpr uint32_t kFlagOneway = 0x01;
// Flag of transact(): the platform's private-vendor transaction flag. Carried
// to the callee untouched; the transport gives it no meaning.
inline constexpr uint32_t kFlagPrivateVendor = 0x10000000;
// Every flag a call may carry; other bits are refused with BAD_VALUE.
inline constexpr uint32_t kCallFlags = kFlagOneway | kFlagPrivateVendor;

// Limits of one message; larger messages are refused with BAD_VALUE by the
// sender and as a malformed frame by the receiver.
inline constexpr size_t kMaxMessageBytes = 16u << 20;
inline constexpr size_t kMaxObjectsPerMessage = 1024;
inline constexpr size_t kMaxFdsPerMessage = 250;

struct Message {
    std::vector<uint8_t> data;
    std::vector<sp<Object>> objects;  // entries may be null
    std::vector<android::base::unique_fd> fds;

    void clear() {
        data.clear();
        objects.clear();
        fds.clear();
    }
};

}  // namespace transport
