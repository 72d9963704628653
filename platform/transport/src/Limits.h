#pragma once

// Every bound the runtime keeps against slow, dying and hostile peers, in one
// place (the README lists them). Message sizes are in transport/Message.h.

#include <stddef.h>

namespace transport::detail {

// Waiting for the reply of a two-way call.
inline constexpr int kCallTimeoutMs = 60000;
// Blocking sends on a thread's own lane and connects; also how long an
// accepted connection may take to greet and to complete a started message.
inline constexpr int kFragmentTimeoutMs = 5000;

// Accepted connections one peer process may hold open at once.
inline constexpr size_t kMaxConnectionsPerPeer = 256;
// Messages waiting to be sent on one connection (replies on a lane, control
// messages to a peer) before the peer is dropped. A peer whose queue does not
// drain for kCallTimeoutMs is dropped as well.
inline constexpr size_t kMaxQueuedMessagesPerConnection = 64;
// Processes not known yet that one message may name in its object table.
inline constexpr size_t kMaxNewPeersPerMessage = 16;

// When accept() runs out of descriptors or memory the listener pauses for
// this long, doubling up to the maximum, while existing peers are served.
inline constexpr int kAcceptBackoffFirstMs = 100;
inline constexpr int kAcceptBackoffMaxMs = 1000;

// Warnings about malformed frames: the first lines, then one count per
// interval.
inline constexpr unsigned kWarningBurst = 5;
inline constexpr int kWarningIntervalMs = 10000;

}  // namespace transport::detail
