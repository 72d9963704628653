#pragma once

// Bounds the service manager keeps so that no client can exhaust it (the
// README lists them). Past a per-uid cap `add` and `registerForNotifications`
// answer NO_MEMORY.

#include <stddef.h>

namespace transport::registry {

// Live registrations (names) one uid may hold.
inline constexpr size_t kMaxNamesPerUid = 4096;
// Listener entries (name, listener) one uid may hold.
inline constexpr size_t kMaxListenersPerUid = 4096;
// Notices waiting for one listener; a listener past it is dropped.
inline constexpr size_t kMaxQueuedNoticesPerListener = 64;
// Bytes of names in one page of the list reply.
inline constexpr size_t kListPageBytes = 256 * 1024;

}  // namespace transport::registry
